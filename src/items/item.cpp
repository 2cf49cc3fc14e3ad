// A piece on the board: its record, the drag and swap, kind changes, the destroy sequence and its fall.
#include "items/item.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "combiner/combine.h"
#include "combiner/combine_manager.h"
#include "combiner/combine_map.h"
#include "combiner/find_separating.h"
#include "combiner/item_combine_behaviour.h"
#include "content/atlas_painter.h"
#include "core/boost_type.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "gui/boost_icon.h"
#include "gui/sound_base.h"
#include "items/i_colorable_component.h"
#include "items/i_item_interface.h"
#include "items/plus_five_bonus.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/assert.h"
#include "platform/awaitables.h"
#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/spare_vectors.h"
#include "platform/sprite_renderer.h"
#include "platform/static_resets.h"
#include "platform/time.h"
#include "platform/timeline.h"
#include "system/animation_curve.h"
#include "system/game_blocker.h"
#include "system/object_pooler.h"
#include "system/wait_for_sec_custom.h"
#include "system/wait_while_destroy_pipeline.h"
#include "targets/target.h"
#include "targets/target_component.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Core::GameState;
using Core::LevelManager;
using Platform::Debug;
using Platform::GameObject;
using Platform::Ref;
using Platform::Routine;
using Platform::SpriteRenderer;
using Platform::Time;
using Platform::Vector2;
using Platform::Vector3;
using SpareCombines = Platform::SpareVectors<Item::Combines::value_type>;

namespace {

constexpr float DragThreshold = 0.1f;  // world units a drag covers before it picks a direction
constexpr float SwapSpeed = 5;         // swap animation progress per second: 0.2 s a way
// During the swap the dragged piece passes in front of its partner.
constexpr Vector3 DraggedLift{0, 0, -0.3f};
constexpr Vector3 PartnerLift{0, 0, -0.2f};
// A resting piece stands this far in front of its cell, towards the viewer.
constexpr Vector3 RestDepth{0, 0, -0.2f};
constexpr float ChangeSettleSeconds = 0.3f;
constexpr float CombineGuardSeconds = 0.5f;
constexpr float CombineGuardRecheckSeconds = 0.3f;
constexpr float SmoothDestroySeconds = 0.5f;
constexpr float NudgeSeconds = 0.5f;
constexpr float NudgeTurnSeconds = 0.25f;
constexpr float NudgeDistance = 0.1f;  // world units along the fall direction
constexpr float NudgeCallbackAfter = 0.05f;
constexpr int DestroyClips = 3;  // the sound list "destroy"
// One new piece in this many carries a five-second pickup (fewer draws while the board is dealt).
constexpr int PlusFiveOdds = 30;
constexpr int PlusFiveOddsPrepare = 5;

GameState State() {
    return LevelManager::GetGameStatus();
}

bool StopFall() {
    return LevelManager::THIS && LevelManager::THIS->StopFall();
}

// A special that goes off when swapped (spirals, bombs and ingredients do not).
bool IsActivatable(ItemsTypes type) {
    return type != ItemsTypes::NONE && type != ItemsTypes::INGREDIENT && type != ItemsTypes::SPIRAL &&
           type != ItemsTypes::TimeBomb;
}

Core::BoostType ArmedBoost() {
    const GUI::BoostIcon* armed = LevelManager::THIS ? LevelManager::THIS->ActivatedBoost() : nullptr;
    return armed ? armed->type : Core::BoostType::None;
}

// Without a main camera the raw screen position is returned, in screen units rather than world
// units.
Vector2 PointerWorld() {
    const Platform::Camera* camera = Platform::Camera::main();
    const Vector2 screen = Platform::Input::mousePosition();
    return camera ? camera->ScreenToWorldPoint(screen).xy() : screen;
}

int PriorityOf(ItemsTypes type) {
    const auto* behaviour = System::Combiner::ItemCombineBehaviour::Find(type);
    return behaviour ? behaviour->priority : System::Combiner::ItemCombineBehaviour::DefaultPriority;
}

// The drawing orders of a piece's images, to undo what a trial placement changed. The list comes from
// the spare lists and goes back when restored: the move search makes two per trial swap.
std::vector<int> SortingOrders(const Item& item) {
    std::vector<int> orders = Platform::SpareVectors<int>::Take();
    orders.reserve(item.SpriteRenderers.size());
    // A missing renderer is noted as 0 to keep the indexes of both lists aligned for
    // RestoreSortingOrders.
    for (const auto& renderer : item.SpriteRenderers) orders.push_back(renderer ? renderer->sortingOrder : 0);
    return orders;
}

void RestoreSortingOrders(const Item& item, std::vector<int>&& orders) {
    for (size_t i = 0; i < item.SpriteRenderers.size() && i < orders.size(); ++i)
        if (item.SpriteRenderers[i]) item.SpriteRenderers[i]->sortingOrder = orders[i];
    Platform::SpareVectors<int>::Give(std::move(orders));
}

}  // namespace

// ---- Record ----

int Item::color() const {
    // Identities count from 1, so this is unique, never a colour index and never -1 ("no colour given").
    return colorableComponent ? colorableComponent->color : -1 - gameObject()->GetInstanceID();
}
void Item::SetColor(int value) {
    if (colorableComponent) colorableComponent->SetColor(value);
}
// The change itself happens in Update, which compares debugType with currentType; a resting piece
// has its Update suspended, so it must be woken to notice.
void Item::SetDebugType(ItemsTypes value) {
    debugType = value;
    Wake();
}
void Item::SetNextType(ItemsTypes value) {
    nextType = value;
}
void Item::SetJustCreatedItem(bool value) {
    justCreatedItem = value;
}
// A piece without a kind component counts as not explodable, which makes DestroyItem refuse it.
bool Item::Explodable() {
    IItemInterface* top = GetTopItemInterface();
    return top && top->IsExplodable();
}
void Item::Explodable(bool value) {
    if (IItemInterface* top = GetTopItemInterface()) top->SetExplodable(value);
}

// ---- Lifecycle ----

void Item::Awake() {
    colorableComponent = GetComponent<IColorableComponent>();
    anim = GetComponentInChildren<Platform::Animator>(true);
    director = GetComponentInChildren<Platform::Timeline>(true);
    instanceID = gameObject()->GetInstanceID();
    gameObject()->SetName("item " + std::string(ItemsTypeName(currentType)) + std::to_string(instanceID));
    SpriteRenderers.clear();
    for (SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
        SpriteRenderers.emplace_back(renderer);
    if (transform().childCount() > 0) {
        Platform::Transform* first = transform().GetChild(0);
        // This pose is taken once and is the rest pose from then on: ResetAnimTransform returns to
        // it, and the nudge and the shock wave measure their offsets from it.
        itemAnimTransform = first;
        defaultTransformPosition = first->localPosition();
        defaultTransformScale = first->localScale();
        defaultTransformRotation = first->localEulerAngles();
    }
}

// Runs again whenever a pooled piece is shown, so the state of its former life is cleared here and
// not in Awake. Waking comes first because a piece may have been resting when it was put away.
void Item::OnEnable() {
    Wake();
    InitItem();
}

void Item::Start() {
    // A piece that already has a kind change pending is placed on its cell, slightly in front of
    // it.
    if (nextType != ItemsTypes::NONE && square)
        transform().SetPosition(square->transform().position() + RestDepth);
    const Vector3 scale = transform().localScale();
    xScale = scale.x;
    yScale = scale.y;
}

void Item::InitItem() {
    if (anim) {
        anim->SetEnabled(true);
        anim->Rebind();
        anim->ResetTrigger("disappear");
    }
    destroySequenceStarted = false;
    globalExplEffect = false;
    destroying = false;
    falling = false;
    destroyNext = false;
    tutorialItem = false;
    previousSquare = nullptr;
    switchDirection = Vector2::zero();
    dragThis = false;
    fallingID = 0;
    marmaladeTarget = nullptr;
    // Equal kinds mean no change is requested; a leftover difference would make Update turn the
    // fresh piece into something else.
    debugType = currentType;
    HideSprites(false);
    // The order matters: the first call sets the first child to zero offset and unit scale, the
    // second puts the recorded rest pose over it. Reversed, a piece whose images rest off centre
    // would lose that offset.
    ResetFirstChild();
    ResetAnimTransform();
    StartCoroutine(ClearDontDestroyForThisCombine());
}

void Item::Check(Item*, Item*) {}

void Item::OnColorChanged(int) {}

// Lifts the protection against destruction twice, about 0.5 s and 0.8 s after the piece is shown,
// so a flag set between the two moments is cleared as well.
Routine Item::ClearDontDestroyForThisCombine() {
    co_await Platform::WaitForSeconds(CombineGuardSeconds);
    dontDestroyForThisCombine = false;
    co_await Platform::WaitForSeconds(CombineGuardRecheckSeconds);
    dontDestroyForThisCombine = false;
}

void Item::Update() {
    COLORView = color();
    // A debugType that differs from the current kind is a request to change. It waits while
    // nextType is set, so a change already chosen is not overwritten.
    if (currentType != ItemsTypes::INGREDIENT && currentType != debugType && nextType == ItemsTypes::NONE) {
        SetNextType(debugType);
        ChangeType(nullptr, true, true);
        DestroyItem(true, false, nullptr, false);
        return;
    }
    LevelManager* level = LevelManager::THIS.get();
    if (!level) return;
    // usedItem lets one piece at a time act on the pointer. SwitchDirection clears it again while
    // the pointer has moved too little, so the next Update measures afresh.
    if (dragThis && !level->findMatchesStarted && !usedItem) {
        usedItem = this;
        // Start minus current position, so the sign is reversed: moving the pointer 0.5 to the
        // right gives x = -0.5.
        deltaPos = mousePos - PointerWorld();
        if (switchDirection == Vector2::zero()) SwitchDirection(deltaPos);
    }
    // A piece that can rest skips the fall check below; one being dragged is not put to rest,
    // because the drag is followed from here.
    if (!dragThis && RestIfWayAheadClosed()) return;
    // Falls are checked for pieces of the level's current field, and not while the level is being
    // regenerated.
    if (!falling && square && level->gameStatus() != GameState::RegenLevel && field.get() == level->field())
        CheckSquareBelow();
}

void Item::OnDestroy() {
    // Its cells' watchers would otherwise never learn that the cells lost their piece.
    if (field)
        for (const auto& cell : field->squaresArray)
            if (cell && cell->GetItem() == this) cell->WakeWatchers();
    Wake();
}

// Ends a rest: the piece stops watching its cells and its Update runs again. A piece that is not
// resting returns at once, so callers need not ask first.
void Item::Wake() {
    if (!resting) return;
    resting = false;
    for (auto& cell : watchedCells) {
        if (Square* watched = cell.get()) watched->Unwatch(*this);
        cell = nullptr;
    }
    ResumeUpdate();
}

// ---- Drag and swap ----

Square* Item::NeighborInDirection(Vector2 direction) const {
    // Directions follow the reversed drag offset: positive x means the pointer went left and
    // positive y that it went down. Whoever builds a direction by hand must keep to this.
    Square* cell = square.get();
    if (!cell) return nullptr;
    if (direction.x > 0) return cell->GetNeighborLeft();
    if (direction.x < 0) return cell->GetNeighborRight();
    if (direction.y > 0) return cell->GetNeighborBottom();
    if (direction.y < 0) return cell->GetNeighborTop();
    return nullptr;
}

// Turns a drag offset into a neighbour and starts the swap. Offsets up to the threshold just
// release usedItem; longer ones block further drags until ResetDrag lifts the block or the swap
// takes over.
void Item::SwitchDirection(Vector2 delta) {
    deltaPos = delta;
    if (delta.magnitude() <= DragThreshold) {
        usedItem = nullptr;
        return;
    }
    if (LevelManager::THIS) LevelManager::THIS->SetDragBlocked(true);
    switchItem = nullptr;
    const float ax = std::abs(delta.x), ay = std::abs(delta.y);
    // The longer axis wins: (-0.3, 0.1) becomes (-1, 0), the right neighbour. On an exact diagonal
    // neither branch runs, no partner is found and the drag is reset.
    if (ax > ay)
        switchDirection.x = delta.x > 0 ? 1.f : -1.f;
    else if (ax < ay)
        switchDirection.y = delta.y > 0 ? 1.f : -1.f;
    if (switchDirection != Vector2::zero()) {
        neighborSquare = NeighborInDirection(switchDirection);
        if (neighborSquare) switchItem = neighborSquare->GetItem();
    }
    // neighborSquare may be used without a check of its own, since switchItem is set from it and
    // is null when there is no neighbour.
    if (switchItem && neighborSquare->CanGoOut())
        StartCoroutine(Switching());
    else
        ResetDrag();
}

// Returns the drag to its starting state and releases what SwitchDirection took. A path that gives
// up a drag without this would leave usedItem set and other pieces unable to start theirs.
void Item::ResetDrag() {
    dragThis = false;
    usedItem = nullptr;
    switchDirection = Vector2::zero();
    neighborSquare = nullptr;
    switchItem = nullptr;
    if (LevelManager::THIS) LevelManager::THIS->SetDragBlocked(false);
}

// True for pairs whose swap needs no match: a multicolour piece with a partner when at least one
// of them is Combinable, two multicolour pieces, or two specials that are both Combinable and not
// ingredients.
bool Item::IsBonusPairWith(const Item& other) const {
    const bool aMulti = currentType == ItemsTypes::MULTICOLOR;
    const bool bMulti = other.currentType == ItemsTypes::MULTICOLOR;
    if ((aMulti || bMulti) && (Combinable || other.Combinable)) return true;
    if (aMulti && bMulti) return true;
    return currentType != ItemsTypes::NONE && other.currentType != ItemsTypes::NONE &&
           currentType != ItemsTypes::INGREDIENT && other.currentType != ItemsTypes::INGREDIENT &&
           Combinable && other.Combinable;
}

bool Item::IsSwitchBonus() {
    return switchItem && IsBonusPairWith(*switchItem);
}

// Decides whether a finished swap is undone. The rules are tried in order and the first that
// applies answers, so an armed free move lifts the first rule but not the later ones.
bool Item::IsTakenBack(Item* other, bool matchFound, bool freeMoveArmed) {
    const ItemsTypes a = currentType, b = other->currentType;
    auto pair = [&](ItemsTypes x, ItemsTypes y) { return (a == x && b == y) || (a == y && b == x); };
    // The ordinary case: two plain pieces without a match go back, unless a free move is armed.
    if (!matchFound && !IsBonusPairWith(*other) && !freeMoveArmed && a != ItemsTypes::MULTICOLOR &&
        b != ItemsTypes::MULTICOLOR)
        return true;
    // These two pairs go back even when the swap made a match.
    if (pair(ItemsTypes::MULTICOLOR, ItemsTypes::INGREDIENT)) return true;
    if (pair(ItemsTypes::MULTICOLOR, ItemsTypes::SPIRAL)) return true;
    if (a == ItemsTypes::TimeBomb && b == ItemsTypes::TimeBomb && !matchFound) return true;
    // Without a match, a special that goes off when swapped stays put only if both pieces are
    // CombinableWithBonus. A special beside a piece lacking that flag therefore returns.
    return !matchFound && (IsActivatable(a) || IsActivatable(b)) &&
           (!CombinableWithBonus || !other->CombinableWithBonus);
}

// Judges as if no free move were armed, so a swap that the boost alone would allow is not reported
// as standing.
bool Item::SwitchStands(Item* other, bool matchFound) {
    return other && !IsTakenBack(other, matchFound, false);
}

bool Item::CanSwitchWith(Item* other) const {
    Square* mine = square.get();
    Square* theirs = other ? other->square.get() : nullptr;
    // Cell and piece must name each other. MatchesWhileSwitched puts both back into exactly this
    // arrangement, so trying a piece in transit would corrupt the board.
    if (!mine || !theirs || other == this || mine->GetItem() != this || theirs->GetItem() != other)
        return false;
    if (!mine->CanGoOut() || !theirs->CanGoOut()) return false;
    static constexpr std::array<Vector2, 4> directions{Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1},
                                                       Vector2{0, -1}};
    return std::any_of(directions.begin(), directions.end(),
                       [&](Vector2 direction) { return NeighborInDirection(direction) == theirs; });
}

// Swaps the two pieces in the board's records, searches, and swaps them back, without moving
// anything on screen. Both pieces must have passed CanSwitchWith. Whatever is changed before the
// search has to be undone after it, including drawing orders.
void Item::MatchesWhileSwitched(Item& other, bool firstOnly, Combines& into) {
    Square* mine = square.get();
    Square* theirs = other.square.get();
    std::vector<int> myOrders = SortingOrders(*this);
    std::vector<int> theirOrders = SortingOrders(other);
    // Tried and undone: neither the cells' watchers nor the two pieces are woken.
    const Square::HeldWakes quiet;
    const auto bind = [](BoundSquare& handle, Square* cell) {
        // Assigns through the base Ref, so BoundSquare's own assignment is bypassed while the
        // trial is made and undone.
        handle.Platform::Ref<Square>::operator=(cell);
    };
    theirs->SetItem(this);
    mine->SetItem(&other);
    bind(square, theirs);
    bind(other.square, mine);
    const size_t before = into.size();
    // Passing false keeps the trial out of the field's countedSquares, and the combo counter is
    // untouched because GetMatchesAround is not used here.
    FindMatchesHere(false, into);
    // The list may already hold entries, so growth is what counts. With firstOnly, a match found
    // around this piece makes the partner's search unnecessary.
    if (into.size() == before || !firstOnly) other.FindMatchesHere(false, into);
    mine->SetItem(this);
    theirs->SetItem(&other);
    bind(square, mine);
    bind(other.square, theirs);
    RestoreSortingOrders(*this, std::move(myOrders));
    RestoreSortingOrders(other, std::move(theirOrders));
}

bool Item::IsSwitchAccepted(Item* other) {
    if (!CanSwitchWith(other)) return false;
    // The move search tries every pair: the list is a spare one, given back.
    Combines found = SpareCombines::Take();
    MatchesWhileSwitched(*other, true, found);
    // Read before the list is moved back to the spare ones; afterwards its contents can no longer
    // be relied on.
    const bool matchFound = !found.empty();
    SpareCombines::Give(std::move(found));
    return SwitchStands(other, matchFound);
}

// Searches around both pieces. An empty result can mean either a swap that is not allowed or one
// that makes no match.
Item::Combines Item::MatchesIfSwitched(Item* other) {
    Combines found;
    if (CanSwitchWith(other)) MatchesWhileSwitched(*other, false, found);
    return found;
}

// Moves both pieces over about 0.2 s. The partner is held by reference handle and tested at each
// step, since it may disappear while the routine waits.
Routine Item::SwapAnimation(Ref<Item> other, Vector3 thisFrom, Vector3 thisTo, Vector3 otherFrom,
                            Vector3 otherTo) {
    const float start = Time::time();
    float k = 0;
    while (k < 1) {
        co_await Platform::WaitForFixedUpdate{};
        // Progress is elapsed time times 5, so 0.1 s is halfway. Clamping to 1 makes the last step
        // land exactly on the target however late it comes.
        k = std::clamp((Time::time() - start) * SwapSpeed, 0.f, 1.f);
        transform().SetPosition(Vector3::Lerp(thisFrom, thisTo, k));
        if (other) other->transform().SetPosition(Vector3::Lerp(otherFrom, otherTo, k));
    }
}

Routine Item::Switching() {
    if (switchDirection == Vector2::zero() || !neighborSquare) {
        if (switchDirection == Vector2::zero() && !neighborSquare) ResetDrag();
        co_return;
    }
    // Local handles are kept because the routine waits several times and the drag members can be
    // reset or reused in between.
    const Ref<Square> ownCell = square;
    const Ref<Square> otherCell = neighborSquare;
    const Ref<Item> other = switchItem;
    if (!ownCell || !other) {
        ResetDrag();
        co_return;
    }
    // The records are exchanged before the animation so the matches can be searched in the new
    // arrangement; a swap that is taken back has to restore all four links.
    otherCell->SetItem(this);
    ownCell->SetItem(other.get());
    square = otherCell;
    other->square = ownCell;
    Combines combines;
    GetMatchesAround(combines);
    // Both searches add to one list, which later decides whether the swap stands and which pieces
    // change kind.
    other->GetMatchesAround(combines);

    const Vector3 start = transform().position();
    const Vector3 target = otherCell->transform().position();
    co_await SwapAnimation(other, start, target + DraggedLift, target + PartnerLift, start);

    const bool freeMove = ArmedBoost() == Core::BoostType::FreeMove;
    // Handles are tested again after the wait. A missing partner or cell is treated like a refused
    // swap, and whatever still exists is put back.
    if (!other || !ownCell || !otherCell || IsTakenBack(other.get(), !combines.empty(), freeMove)) {
        if (ownCell) ownCell->SetItem(this);
        if (otherCell) otherCell->SetItem(other.get());
        square = ownCell;
        if (other) other->square = otherCell;
        GUI::SoundBase::Play("wrongMatch");
        co_await SwapAnimation(other, target + DraggedLift, start, start, target + PartnerLift);
        ResetDrag();
        co_return;
    }

    if (LevelManager* level = LevelManager::THIS.get()) {
        // A free move uses up the boost; it neither lowers the move limit nor advances moveID. In
        // levels with another limit a normal swap still advances moveID.
        if (freeMove) {
            level->SetActivatedBoost(nullptr);
        } else {
            if (Level::LevelData::THIS && Level::LevelData::THIS->limitType == Level::LIMIT::MOVES)
                --Level::LevelData::THIS->limit;
            ++level->moveID;
        }
        // Recorded before anything below reads them: the loop over the combines hands new kinds to
        // these two pieces.
        level->lastDraggedItem = this;
        level->lastSwitchedItem = other;
    }

    // Waiting first keeps the blocker the pair may attach below from holding up its own swap.
    co_await Platform::WaitWhile([] { return StopFall(); });
    BonusesAnimation(this, other.get());
    Check(this, other.get());

    LevelManager* level = LevelManager::THIS.get();
    if (!BV_EXPECT(level, "a swap starts from a drag the level controller took")) co_return;
    Item* dragged = level->lastDraggedItem.get();
    Item* switched = level->lastSwitchedItem.get();
    for (const auto& combine : combines) {
        if (combine->nextType == ItemsTypes::NONE) continue;
        // A combine that earns a special gives it to the dragged piece if the colours agree,
        // otherwise to the partner. A piece without a colour holder reports a unique negative
        // number, so it cannot be taken for a real colour.
        if (dragged && combine->color == dragged->color())
            dragged->SetNextType(combine->nextType);
        else if (switched && combine->color == switched->color())
            switched->SetNextType(combine->nextType);
    }

    Item* partner = other.get();
    const bool bonusPair = partner && currentType != ItemsTypes::NONE &&
                           partner->currentType != ItemsTypes::NONE && CombinableWithBonus &&
                           partner->CombinableWithBonus;
    // Two specials that combine with each other skip the match search and the wait for it.
    if (!bonusPair) {
        // The pieces are copied out of the combines so the wait below has its own list of handles
        // to follow.
        std::vector<Ref<Item>> matched;
        for (const auto& combine : combines)
            matched.insert(matched.end(), combine->items.begin(), combine->items.end());
        level->FindMatches();
        Delays delays;
        delays.after = &System::WaitForSecCustom::Make;
        System::WaitWhileDestroyPipeline destroyed(std::move(matched), delays);
        co_await destroyed;
    }

    if (const auto& data = Level::LevelData::THIS)
        for (const auto& counter : data->GetTargetsByAction(Level::LevelData::CollectingTypes::ReachBottom))
            counter->CheckBottom();
    // Kind changes come after the wait for the matched pieces, and act on the nextType values
    // handed out above.
    CheckAndChangeTypes();
}

// Stricter than IsBonusPairWith: both pieces need both flags, and then either both are special or
// one is multicolour. So a multicolour piece and a plain one combine if the plain one carries the
// flags too.
bool Item::CombinesWhenSwappedWith(const Item& other) const {
    if (!Combinable || !CombinableWithBonus || !other.Combinable || !other.CombinableWithBonus) return false;
    const bool bothSpecial = currentType != ItemsTypes::NONE && other.currentType != ItemsTypes::NONE;
    return bothSpecial || currentType == ItemsTypes::MULTICOLOR ||
           other.currentType == ItemsTypes::MULTICOLOR;
}

void Item::BonusesAnimation(Item* item1, Item* item2) {
    if (!item1 || !item2 || !item1->CombinesWhenSwappedWith(*item2)) return;
    const bool multi1 = item1->currentType == ItemsTypes::MULTICOLOR;
    const bool multi2 = item2->currentType == ItemsTypes::MULTICOLOR;
    // Pairs without a multicolour piece get a blocker on the first piece.
    if (!multi1 && !multi2) item1->gameObject()->AddComponent<System::GameBlocker>();
    // The lower priority number goes in front; on a tie the first piece does.
    const bool firstLeads = PriorityOf(item1->currentType) <= PriorityOf(item2->currentType);
    Item* front = firstLeads ? item1 : item2;
    const Item* back = firstLeads ? item2 : item1;
    if (front->SpriteRenderers.empty() || !front->SpriteRenderers.front()) return;
    int highest = front->SpriteRenderers.front()->sortingOrder;
    // Lifts the front piece's first image just above the other's highest: with order 3 against 5
    // and 4 it becomes 6. An image already higher keeps its order.
    for (const auto& image : back->SpriteRenderers)
        if (image) highest = std::max(highest, image->sortingOrder + 1);
    front->SpriteRenderers.front()->sortingOrder = highest;
}

// ---- Kind changes ----

void Item::SetType(ItemsTypes newType, bool destroyBlock) {
    // ChangeType reads the kind from nextType, so it must be set first. Passing NONE clears a
    // pending change and starts nothing.
    SetNextType(newType);
    ChangeType(nullptr, false, destroyBlock);
}

void Item::ChangeType(std::function<void(Item*)> callback, bool dontDestroyForThisCombine,
                      bool destroyBlock) {
    if (nextType == ItemsTypes::NONE || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(ChangeTypeCor(std::move(callback), dontDestroyForThisCombine, destroyBlock));
}

// A piece does not change its own kind: its cell makes a new piece of the wanted kind in the same
// colour, which takes this one's position, and this one goes back to the pool.
Routine Item::ChangeTypeCor(std::function<void(Item*)> callback, bool dontDestroyForThisCombine,
                            bool destroyBlock) {
    if (State() != GameState::PrepareGame) GUI::SoundBase::Play("appearStipedColorBomb");
    const Ref<Square> cell = square;
    // Cell and kind are copied because nextType is cleared below and OnDestroyItem drops the
    // piece's link to its cell.
    const ItemsTypes kind = nextType;
    Item* created = cell ? cell->GenItem(false, kind, color(), nullptr) : nullptr;
    if (created) {
        created->dontDestroyForThisCombine = dontDestroyForThisCombine;
        created->transform().SetPosition(transform().position());
        created->debugType = kind;
        // The new piece may start to fall at once, which is why its placement on the cell
        // afterwards depends on it not falling.
        created->CheckSquareBelow();
        // A new piece already falling to the cell below keeps its place on the way there.
        if (created->square && !created->falling) {
            created->square->SetItem(created);
            created->transform().SetPosition(created->square->transform().position() + RestDepth);
        }
    } else {
        Debug::LogError("Item: '" + gameObject()->name() + "' could not become " +
                        std::string(ItemsTypeName(kind)) +
                        (cell ? ": its cell made no piece" : ": it has no cell"));
    }
    SetNextType(ItemsTypes::NONE);
    if (cell) {
        if (destroyBlock) cell->DestroyBlock(false);
        // The cell is emptied only if it still names the old piece; otherwise the new one just
        // placed there would be lost from the board.
        if (cell->GetItem() == this) cell->SetItem(nullptr);
    }
    // A piece already being destroyed is left to its destroy sequence, so it is not handed back
    // from here as well.
    if (!destroying) OnDestroyItem();
    // The callback receives null when no piece could be made, so it has to test for that.
    if (callback) callback(created);
    co_await Platform::WaitForSeconds(ChangeSettleSeconds);
}

void Item::CheckAndChangeTypes() {
    // Pending kinds wait while the game is in another state; nextType stays set and a later call
    // picks it up.
    if (State() != GameState::Playing || !field) return;
    for (const auto& item : field->GetItems())
        if (item && item->nextType != ItemsTypes::NONE) item->ChangeType(nullptr, true, true);
}

// ---- Destruction ----

void Item::DestroyItem(bool showScore, bool particles, Item* explodedItem, bool explEffect) {
    if (!gameObject()->activeInHierarchy()) return;
    // The wire takes the hit for the piece: the block is damaged, and the piece stays and can be
    // destroyed by a later request.
    if (square && square->type == Blocks::SquareTypes::WireBlock) {
        square->DestroyBlock(false);
        StopDestroy();
        return;
    }
    this->explodedItem = explodedItem;
    // A refused request never undoes a destruction that is already under way.
    auto refuse = [this] {
        if (!destroySequenceStarted) StopDestroy();
    };
    const bool marked = marmaladeTarget && marmaladeTarget->activeInHierarchy();
    // Protection and a pending fall stop ordinary requests, but not a blast from another piece or
    // a piece claimed by an active marmalade marker.
    if (!explodedItem && !marked && (dontDestroyForThisCombine || dontDestroyOnThisMove || needFall)) {
        refuse();
        return;
    }
    if (!Explodable()) {
        refuse();
        return;
    }
    // An ingredient with a further cell ahead of it is not destroyed; it has to reach the end of
    // its path first.
    if (currentType == ItemsTypes::INGREDIENT && square && square->GetNextSquare()) return;
    if (destroying) return;
    // Set before FindMatches, so a request for the same piece that arrives during that call
    // returns at the check above instead of starting a second sequence.
    destroying = true;
    if (LevelManager::THIS) LevelManager::THIS->FindMatches();
    if (!destroySequenceStarted)
        StartCoroutine(DestroySequence(showScore, particles, explodedItem, explEffect));
}

// All three flags are cleared together, since one left set would make DestroyItem ignore or cut
// short the next request.
void Item::StopDestroy() {
    destroying = false;
    destroyNext = false;
    destroySequenceStarted = false;
}

// Returns null when there is no pooler or it has no such effect, so callers test the result before
// using it.
GameObject* Item::PlaceEffect(std::string_view poolName) {
    System::ObjectPooler* pooler = System::ObjectPooler::Instance.get();
    GameObject* effect = pooler ? pooler->GetPooledObject(poolName, this, true, false) : nullptr;
    if (effect) effect->transform().SetPosition(transform().position());
    return effect;
}

// Runs the part of destruction common to the kinds: sound, effects, score and target counting.
// After one fixed step it hands over to the kind's own Destroy. The exploding piece is held by
// handle because the caller's pointer may not outlive the wait.
Routine Item::DestroySequence(bool, bool particles, Ref<Item> explodedBy, bool explEffect) {
    destroySequenceStarted = true;
    if (explodedBy) switchItem = explodedBy;
    GUI::SoundBase::Play("destroy", Platform::Random::Range(0, DestroyClips));
    if (explEffect || globalExplEffect) PlaceEffect("Replace");
    // A piece about to become a special is not plain, so it gets no destroy animation or splash
    // here.
    const bool plain = currentType == ItemsTypes::NONE && nextType == ItemsTypes::NONE;
    if ((plain || currentType == ItemsTypes::SPIRAL) && particles) {
        PlayDestroyAnimation("destroy");
        if (GameObject* splash = PlaceEffect("FireworkSplash"); splash && colorableComponent)
            splash->ForEachComponentInChildren<SpriteRenderer>(true, [&](SpriteRenderer* renderer) {
                renderer->color = Content::AtlasPainter::PieceColor(color());
            });
    }
    const auto& data = Level::LevelData::THIS;
    if (data && data->limitType == Level::LIMIT::TIME && plusTimeObj) {
        if (auto* pickup = plusTimeObj->GetComponent<PlusFiveBonus>()) pickup->Destroy();
        // Forgotten once it has been triggered, so OnDestroyItem does not destroy the pickup
        // object itself.
        plusTimeObj = nullptr;
    }
    LevelManager::Score += scoreForItem;
    if (LevelManager* level = LevelManager::THIS.get()) {
        if (level->showPopupScores) level->ShowPopupScore(scoreForItem, transform().position(), color());
        level->CheckStars();
    }
    if (data && data->targetObject) {
        Item* self = this;
        // Targets are checked before the kind's Destroy, while the piece still has its cell and
        // colour. The local pointer serves as a list of one.
        data->targetObject->CheckItems(std::span<Item* const>(&self, 1));
    }
    // InitItem switches the animator on again for the next life.
    if (anim) anim->SetEnabled(false);
    co_await Platform::WaitForFixedUpdate{};
    if (IItemInterface* kind = GetTopItemInterface()) {
        kind->Destroy(this, nullptr);
    } else {
        Debug::LogError("Item: '" + gameObject()->name() +
                        "' has no kind to destroy it; it goes back to the pool");
        OnDestroyItem();
    }
}

// Takes the piece off the board and returns it to the pool. The links are cut before the
// hand-over, because a cell still naming a pooled piece would treat it as present.
void Item::OnDestroyItem() {
    if (field)
        for (const auto& cell : field->squaresArray)
            if (cell && cell->GetItem() == this) cell->SetItem(nullptr);
    if (square && square->GetItem() == this) square->SetItem(nullptr);
    square = nullptr;
    previousSquare = nullptr;
    tutorialItem = false;
    SetNextType(ItemsTypes::NONE);
    ResetFirstChild();
    // A pickup must not travel into the piece's next life.
    if (plusTimeObj) Platform::Object::Destroy(plusTimeObj);
    plusTimeObj = nullptr;
    // Without a pooler the piece is merely switched off, so it still leaves the screen.
    if (System::ObjectPooler* pooler = System::ObjectPooler::Instance.get())
        pooler->PutBack(gameObject());
    else
        gameObject()->SetActive(false);
}

void Item::SmoothDestroy() {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(SmoothDestroyCor());
}

// A quieter end that bypasses DestroySequence, so this routine adds no score and checks no target.
// Multicolour pieces go straight to the pool; others hide their images and leave the rest to
// DestroyBehaviour.
Routine Item::SmoothDestroyCor() {
    PlayDestroyAnimation("destroy");
    if (currentType == ItemsTypes::MULTICOLOR) PlaceEffect("FireworkSplashMulticolor");
    co_await Platform::WaitForSeconds(SmoothDestroySeconds);
    // The cell stays occupied until the animation time is over, and is left alone if another piece
    // has taken it by then.
    if (square && square->GetItem() == this) square->SetItem(nullptr);
    if (currentType == ItemsTypes::MULTICOLOR) {
        OnDestroyItem();
        co_return;
    }
    HideSprites(true);
    DestroyBehaviour();
}

// ---- Matches ----

void Item::FindMatchesHere(bool record, Combines& into) {
    Square* cell = square.get();
    LevelManager* level = LevelManager::THIS.get();
    if (!cell || !level) return;
    // Asks for groups of at least three. With record set, the search also gets the field's
    // countedSquares; trial swaps pass null there and leave it untouched.
    std::vector<Ref<Item>> group = cell->FindMatchesAround(
        System::Combiner::FindSeparating::NONE, 3, record && field ? &field->countedSquares : nullptr);
    if (!group.empty()) level->CombineManager().CheckGroup(group, into);
    // The group's storage goes back to the spare lists, as this runs twice in many trial swaps.
    Platform::SpareVectors<Ref<Item>>::Give(std::move(group));
}

// Counts just what this call added: a list growing from 2 to 3 raises the combo by 1, whatever it
// held before.
void Item::GetMatchesAround(Combines& into) {
    const size_t before = into.size();
    FindMatchesHere(true, into);
    if (LevelManager::THIS) LevelManager::THIS->combo += static_cast<int>(into.size() - before);
}

// ---- Interfaces and images ----

IItemInterface* Item::GetTopItemInterface() {
    return gameObject()->GetComponent<IItemInterface>();
}

std::vector<IItemInterface*> Item::GetItemInterfaces() {
    return gameObject()->GetComponentsInChildren<IItemInterface>(true);
}

void Item::Hide(bool hide) {
    gameObject()->SetActive(!hide);
}

// Switches the images off while the object stays active, unlike Hide, which deactivates the object
// itself.
void Item::HideSprites(bool hide) {
    for (const auto& renderer : SpriteRenderers)
        if (renderer) renderer->SetEnabled(!hide);
}

void Item::PlayDestroyAnimation(std::string_view trigger) {
    if (anim) anim->SetTrigger(trigger);
}

void Item::OnNextMove() {
    dontDestroyOnThisMove = false;
}

void Item::GenColor() {
    if (colorableComponent) colorableComponent->RandomizeColor();
    const auto& data = Level::LevelData::THIS;
    // The existing component is looked for first because a reused piece may still carry one from
    // an earlier life.
    if (data && data->SetItemTarget(gameObject()->tag) && !GetComponent<TargetScripts::TargetComponent>())
        gameObject()->AddComponent<TargetScripts::TargetComponent>();
}

// The nudge moves the piece's images (its first child), never the piece: whatever cuts it short (a
// swap, a fall, a block of input), the piece stays where the swap or the fall puts it, and the images
// go back to their rest pose.
Routine Item::DirectionAnimation(std::function<void()> callback) {
    // A piece without a child is nudged itself, and its rest position is then its current place
    // rather than the recorded one.
    const Ref<Platform::Transform> image =
        itemAnimTransform ? itemAnimTransform : Ref<Platform::Transform>(&transform());
    const Vector3 rest = itemAnimTransform ? defaultTransformPosition : transform().localPosition();
    const Ref<Square> cell = square;
    const Vector2 fall = square ? square->direction : Vector2::zero();
    // Out in 0.25 s and back by 0.5 s through the ping-pong mode: with fall direction (0, -1) and
    // rest y at 0, y is -0.1 at 0.25 s and 0 again at 0.5 s.
    auto curveX =
        System::AnimationCurve::Linear(0, rest.x, NudgeTurnSeconds, rest.x + NudgeDistance * fall.x);
    auto curveY =
        System::AnimationCurve::Linear(0, rest.y, NudgeTurnSeconds, rest.y + NudgeDistance * fall.y);
    curveX.wrapMode = curveY.wrapMode = System::AnimationCurve::WrapMode::PingPong;
    const float start = Time::time();
    while (Time::time() - start < NudgeSeconds) {
        co_await Platform::WaitForFixedUpdate{};
        // The image can be destroyed during the wait, and then there is nothing left to put back.
        if (!image) co_return;
        const float elapsed = Time::time() - start;
        const bool blocked = LevelManager::THIS && LevelManager::THIS->DragBlocked();
        if (!square || square != cell || falling || needFall || destroying || destroyNext || blocked) {
            image->SetLocalPosition(rest);
            if (callback) callback();
            co_return;
        }
        if (elapsed > NudgeCallbackAfter && callback) callback();
        image->SetLocalPosition({curveX.Evaluate(elapsed), curveY.Evaluate(elapsed), rest.z});
    }
    // Steps rarely fall exactly on 0.5 s, so the rest position is set outright at the end.
    image->SetLocalPosition(rest);
}

Item* Item::GetLeftItem() {
    Square* left = square ? square->GetNeighborLeft() : nullptr;
    return left ? left->GetItem() : nullptr;
}

Item* Item::GetTopItem() {
    Square* top = square ? square->GetNeighborTop() : nullptr;
    return top ? top->GetItem() : nullptr;
}

// Gives the first child unit scale and no offset. This is not the recorded rest pose;
// ResetAnimTransform restores that.
void Item::ResetFirstChild() {
    if (transform().childCount() == 0) return;
    Platform::Transform* first = transform().GetChild(0);
    first->SetLocalScale(Vector3::one());
    first->SetLocalPosition(Vector3::zero());
}

void Item::ResetAnimTransform() {
    // Set before the early return, so a piece without a child becomes poolable as well.
    canBePooled = true;
    if (!itemAnimTransform) return;
    itemAnimTransform->SetLocalPosition(defaultTransformPosition);
    itemAnimTransform->SetLocalScale(defaultTransformScale);
    itemAnimTransform->SetLocalEulerAngles(defaultTransformRotation);
}

void Item::SetAnimationDestroyingFinished() {
    animationFinished = true;
}

void Item::CheckPlusFive() {
    // The draw is made before the conditions are looked at, so the random sequence advances by one
    // for plain and special pieces alike. Moving it below them would change later draws.
    const int draw =
        Platform::Random::Range(0, State() == GameState::PrepareGame ? PlusFiveOddsPrepare : PlusFiveOdds);
    const auto& data = Level::LevelData::THIS;
    if (currentType != ItemsTypes::NONE || draw != 1 || !data || data->limitType != Level::LIMIT::TIME)
        return;
    // Asked while the cell is handing the piece out: the cell's field is the one it joins.
    Level::FieldBoard* board = square ? square->field.get() : field.get();
    if (!plusTime || plusTimeObj || !board) return;
    // The pickups on the board are counted afresh, so one collected or destroyed frees its place
    // under the limit.
    int carried = 0;
    for (const auto& item : board->GetItems())
        if (item && item->plusTimeObj) ++carried;
    if (carried >= SpawnAmount.SpawnAmount) return;
    GameObject* pickup = plusTime();
    if (!pickup) return;
    pickup->transform().SetParent(&transform(), false);
    pickup->transform().SetLocalPosition(Vector3::zero());
    // Marks the piece as a carrier, which the count above, DestroySequence and OnDestroyItem rely
    // on.
    plusTimeObj = pickup;
    const SpriteRenderer* image = GetSpriteRenderer();
    for (SpriteRenderer* renderer : pickup->GetComponentsInChildren<SpriteRenderer>(true)) {
        renderer->SetSortingLayerName(image ? image->sortingLayerName() : "Items");
        // The pickup is drawn one step above the piece's first image, for example 5 over 4, in the
        // same layer.
        renderer->sortingOrder = (image ? image->sortingOrder : 0) + 1;
    }
}

// ---- IField, IMarmaladeTargetable, ISquareItemCommon ----

Level::FieldBoard* Item::GetField() {
    return field.get();
}
GameObject* Item::GetMarmaladeTarget() {
    return marmaladeTarget.get();
}
void Item::SetMarmaladeTarget(GameObject* marker) {
    marmaladeTarget = marker;
}
GameObject* Item::GetSceneObject() {
    return gameObject();
}
Item* Item::GetItem() {
    return this;
}
bool Item::IsBottom() {
    return square && square->IsBottom();
}
const Platform::Sprite* Item::GetSprite() {
    const SpriteRenderer* image = GetSpriteRenderer();
    return image ? image->sprite : nullptr;
}
SpriteRenderer* Item::GetSpriteRenderer() {
    // The first image stands for the piece; a piece without images gives null, which callers have
    // to expect.
    return SpriteRenderers.empty() ? nullptr : SpriteRenderers.front().get();
}
const std::vector<Ref<SpriteRenderer>>& Item::GetSpriteRenderers() {
    return SpriteRenderers;
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("Item", [] { Item::usedItem = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::Items
