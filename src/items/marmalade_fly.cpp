// One flier of a marmalade: it rises, picks a target by the level's goal, flies onto it and hits it,
// once more, and then lands for good.
#include "items/marmalade_fly.h"

#include <algorithm>
#include <limits>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/item_marmalade.h"
#include "items/special_effects.h"
#include "items/star_trail.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/easing.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "targets/target_component.h"
#include "targets/target_container.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Blocks::SquareTypes;
using Core::GameState;
using Core::LevelManager;
using Platform::Ref;
using Platform::Routine;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Flies from a burst marmalade to a target, hits it, and repeats this once before switching itself
// off. StartFly has to come before SetDirection: it resets the hop count and may claim a preset
// target, and SetDirection then starts Hop. Hop alternates Rise, a search through FindTarget when
// no target is held, the flight, and ReachItem. TargetItem carries the target between these steps,
// and a mark on the target keeps track of the flier that claimed it. OnDisable drops the claim and
// restores the look and pose for the next use.
constexpr int MaxSearches = 20;
constexpr float SearchSeconds = 0.1f;
constexpr float FlightSeconds = 0.3f;
constexpr float NextHopSeconds = 0.3f;
constexpr float RiseScale = 2;
constexpr float LandScale = 0.3f;
constexpr float SidewaysDrift = 0.6f;  // world units along the launch direction during the rise
constexpr int FlightOrder = 11;

bool InBonus() {
    return LevelManager::GetGameStatus() == GameState::PreWinAnimations;
}

Level::FieldBoard* CurrentField() {
    return LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
}

// The kinds of block that count for the marshmallow and apple block goals, whichever of those
// goals is set.
bool IsObstacleKind(SquareTypes type) {
    return type == SquareTypes::SugarSquare || type == SquareTypes::WireBlock ||
           type == SquareTypes::SolidBlock || type == SquareTypes::ThrivingBlock ||
           type == SquareTypes::SpiralBlock || type == SquareTypes::BiscuitBlock;
}

using Candidates = std::vector<MarmaladeCandidate>;

// A candidate holds either a piece or a cell. Missing pieces and those that cannot be exploded are
// dropped here, so callers can pass GetItem() unchecked.
void AddPiece(Candidates& list, Item* piece) {
    if (piece && piece->Explodable()) list.push_back({piece, nullptr});
}

// Explodable pieces on the cells that pass `test`.
template <class Test>
Candidates PiecesOnCells(const Level::FieldBoard& board, Test test) {
    Candidates list;
    for (const auto& cell : board.squaresArray)
        if (cell && test(*cell)) AddPiece(list, cell->GetItem());
    return list;
}

// Offers the cells themselves, whether or not a piece stands on them, for goals where the block is
// what must be hit.
template <class Test>
Candidates Cells(const Level::FieldBoard& board, Test test) {
    Candidates list;
    for (const auto& cell : board.squaresArray)
        if (cell && test(*cell)) list.push_back({nullptr, cell});
    return list;
}

// What the level's first goal wants hit.
Candidates GoalCandidates(const Level::FieldBoard& board, const Platform::GameObject* flier,
                          const Item* own) {
    const auto& level = Level::LevelData::THIS;
    const auto target = level ? level->GetFirstTarget(true) : nullptr;
    if (!target) return {};
    const std::string& name = target->name;
    // The goal is about cells when its first template names a square type. Of the other goals only
    // "Ingredients" yields candidates; the rest return none, and the caller tries its next source.
    const bool cellKind = !target->templates.empty() && Blocks::ParseSquareType(target->templates.front());
    if (!cellKind) {
        if (name != "Ingredients") return {};
        // For ingredients the flier aims at what lies in the next cell, not at the ingredient.
        // That cell counts only with a destroyable obstacle or an explodable piece; the pieces are
        // preferred, and the bare cells serve when no piece passes MarmaladeCondition.
        Candidates below, belowCells;
        for (const auto& cell : board.squaresArray) {
            const Item* piece = cell ? cell->GetItem() : nullptr;
            if (!piece || piece->currentType != ItemsTypes::INGREDIENT) continue;
            Square* next = cell->GetNextSquare();
            if (!next) continue;
            Item* blocking = next->GetItem();
            if (!next->IsHaveDestroybleObstacle() && !(blocking && blocking->Explodable())) continue;
            AddPiece(below, blocking);
            belowCells.push_back({nullptr, next});
        }
        below = MarmaladeUtils::MarmaladeCondition(below, flier, own);
        return below.empty() ? MarmaladeUtils::MarmaladeCondition(belowCells, flier, own) : below;
    }
    if (name == "Marshmello" || name == "GreenAppleBlock" || name == "PinkAppleBlock" ||
        name == "YellowAppleBlock")
        return Cells(board, [](Square& cell) { return IsObstacleKind(cell.type); });
    if (name == "JellyBlock")
        return MarmaladeUtils::MarmaladeCondition(
            PiecesOnCells(board, [](Square& cell) { return cell.type == SquareTypes::JellyBlock; }), flier,
            own);
    if (name == "SugarSquare") {
        // Sugar is tried in three steps: explodable pieces on sugar cells, then cells that are
        // destroyable obstacles, then any sugar cell.
        auto pieces = MarmaladeUtils::MarmaladeCondition(
            PiecesOnCells(board, [](Square& cell) { return cell.type == SquareTypes::SugarSquare; }), flier,
            own);
        if (!pieces.empty()) return pieces;
        auto obstacles =
            Cells(board, [](Square& cell) { return cell.IsHaveDestroybleObstacle() && cell.IsObstacle(); });
        if (!obstacles.empty()) return obstacles;
        return Cells(board, [](Square& cell) { return cell.type == SquareTypes::SugarSquare; });
    }
    // Other goals are matched by their own name as a square type; a name that does not parse gives
    // no candidates.
    const auto kind = Blocks::ParseSquareType(name);
    if (!kind) return {};
    return Cells(board, [kind](Square& cell) { return cell.type == *kind; });
}

}  // namespace

void MarmaladeFly::Awake() {
    // The layer and order come from the first sprite found, hidden ones included, and OnDisable
    // gives them to every sprite of the flier.
    if (const auto* image = gameObject()->GetComponentInChildren<Platform::SpriteRenderer>(true)) {
        restLayer = image->sortingLayerName();
        originSortingOrder = image->sortingOrder;
    }
    // The pose is kept in local terms, so RestorePose puts the flier back in its place under its
    // parent.
    pos = transform().localPosition();
    scale = transform().localScale();
    rot = transform().localEulerAngles();
}

void MarmaladeFly::OnEnable() {
    TargetItem = {};
    setJelly = false;
    RestorePose();
}

void MarmaladeFly::OnDisable() {
    Trail(false);
    // The claim has to be released before TargetItem is cleared, since ReleaseClaim finds the
    // target through it.
    ReleaseClaim();
    TargetItem = {};
    for (auto* image : gameObject()->GetComponentsInChildren<Platform::SpriteRenderer>(true)) {
        image->SetSortingLayerName(restLayer);
        image->sortingOrder = originSortingOrder;
    }
    RestorePose();
}

void MarmaladeFly::RestorePose() {
    transform().SetLocalPosition(pos);
    transform().SetLocalScale(scale);
    transform().SetLocalEulerAngles(rot);
}

// Takes the target in any case but marks it only when no other flier has and it is not the
// marmalade's own piece. Two fliers may therefore share a target, with one of them holding the
// mark.
void MarmaladeFly::Claim(const MarmaladeCandidate& candidate) {
    TargetItem = candidate;
    IMarmaladeTargetable* target = candidate.Targetable();
    if (target && !target->GetMarmaladeTarget() && candidate.GetItem() != thisItem.get())
        target->SetMarmaladeTarget(gameObject());
}

void MarmaladeFly::ReleaseClaim() {
    IMarmaladeTargetable* target = TargetItem.Targetable();
    // Only a mark that names this flier is removed; another flier's claim on the same target
    // stays.
    if (target && target->GetMarmaladeTarget() == gameObject()) target->SetMarmaladeTarget(nullptr);
}

void MarmaladeFly::Trail(bool on) {
    if (StarTrail* trail = StarTrailRanderer.get()) trail->SetOn(on);
}

void MarmaladeFly::StartFly() {
    Trail(false);
    myMoveCnt = 0;
    randomMoveCnt = 1;
    for (auto* image : gameObject()->GetComponentsInChildren<Platform::SpriteRenderer>(true)) {
        // All sprites are lifted to the effects layer for the flight; OnDisable puts them back.
        image->SetSortingLayerName("Effects");
        image->sortingOrder = FlightOrder;
    }
    Level::FieldBoard* board = CurrentField();
    if (!board) return;
    // Takes the first preset cell whose piece no flier has claimed. If none fits, or there is no
    // board, TargetItem stays empty and Hop searches.
    for (const Platform::Vector2Int cell : targets) {
        Square* square = board->GetSquare(cell.x, cell.y);
        Item* piece = square ? square->GetItem() : nullptr;
        if (piece && !piece->GetMarmaladeTarget()) {
            Claim({piece, nullptr});
            break;
        }
    }
}

void MarmaladeFly::SetDirection(Vector2 v) {
    _myDirect = v;
    Trail(false);
    // The coroutine is started only on an active object, so a hidden flier stores the direction
    // and does not move.
    if (gameObject()->activeInHierarchy()) StartCoroutine(Hop());
}

Routine MarmaladeFly::Rise() {
    // Up against the start offset, drifting along the launch direction, growing.
    const Vector3 from = transform().position();
    // Subtracting startDirection gives the rise; the drift adds 0.6 units to the right for a
    // direction of x = 1 and 0.6 to the left for x = -1.
    const Vector3 risen = from - startDirection + Vector3{_myDirect.x * SidewaysDrift, 0, 0};
    const Vector3 startScale = transform().localScale();
    const float started = Platform::Time::time();
    for (float k = 0; k < 1;) {
        co_await Platform::NextFrame{};
        // Capped at 1, so a long last frame still ends exactly at the risen point and at twice the
        // resting scale.
        k = std::min(1.f, (Platform::Time::time() - started) / animationTime);
        transform().SetPosition(Vector3::Lerp(from, risen, k));
        transform().SetLocalScale(Vector3::Lerp(startScale, scale * RiseScale, k));
    }
}

// Runs the whole flight as one coroutine. Each pass of the loop is one attempt: search if there is
// no target, fly, and then either start over because the target was lost or hit it and rise again.
Routine MarmaladeFly::Hop() {
    co_await Rise();
    for (;;) {
        int searches = 0;
        while (!TargetItem) {
            // Allows 20 searches 0.1 s apart, so a flier that finds nothing gives up after about 2
            // s. The count starts afresh for each attempt, also after a lost target.
            if (++searches > MaxSearches) {
                gameObject()->SetActive(false);
                co_return;
            }
            co_await Platform::WaitForSeconds(SearchSeconds);
            FindTarget();
        }
        // The flight, with an overshoot at both ends; a target lost on the way sends the flier searching.
        const Vector3 start = transform().position();
        const Vector3 flightScale = transform().localScale();
        Trail(true);
        const float t0 = Platform::Time::time();
        bool lost = false;
        for (float k = 0; k < 1;) {
            co_await Platform::NextFrame{};
            // The check has to precede the use of the target's position in the same frame, because
            // the object may have been hidden or destroyed during the wait.
            if (!CheckTargetUpdate()) {
                lost = true;
                break;
            }
            k = std::min(1.f, (Platform::Time::time() - t0) / FlightSeconds);
            // The position is read every frame, so the flier follows a target that falls or moves.
            const Vector3 to = TargetItem.GetSceneObject()->transform().position();
            const float eased = Platform::Easing::Evaluate(Platform::Ease::InOutBack, k);
            // The eased value goes below 0 and above 1, which carries the flier past both ends.
            // The scale uses plain k, so it shrinks evenly to 0.3 of the resting size.
            transform().SetPosition(start + (to - start) * eased);
            transform().SetLocalScale(Vector3::Lerp(flightScale, scale * LandScale, k));
        }
        // A lost target does not count as a hop; the next search starts from where the flier is.
        if (lost) continue;
        ReachItem();
        DestroyMarmalade();
        // With randomMoveCnt at 1 the flier hits twice: after the first hit 0 >= 1 fails and the
        // count becomes 1, after the second 1 >= 1 ends the flight.
        if (myMoveCnt >= randomMoveCnt) {
            Trail(false);
            gameObject()->SetActive(false);
            co_return;
        }
        ++myMoveCnt;
        co_await Platform::WaitForSeconds(NextHopSeconds);
        _myDirect = Platform::Random::Range(0, 2) == 0 ? Vector2::right() : Vector2::left();
        Trail(false);
        // The second rise starts from the small landing size and grows back to twice the resting
        // scale; the next target is searched for after it.
        co_await Rise();
    }
}

// Tells whether the target can still be hit. A missing or hidden object, or a piece already being
// destroyed, loses it; the claim is then dropped and TargetItem emptied, which sends Hop back to
// searching.
bool MarmaladeFly::CheckTargetUpdate() {
    const Platform::GameObject* object = TargetItem.GetSceneObject();
    const Item* piece = TargetItem.item ? TargetItem.item.get() : nullptr;
    if (object && object->activeInHierarchy() && !(piece && piece->destroying)) return true;
    ReleaseClaim();
    TargetItem = {};
    return false;
}

bool MarmaladeFly::ArgItems(const Item* item) {
    // Accepts only settled pieces: explodable, not falling or about to fall, not being destroyed
    // and not just created. The cast is there because Explodable is not a const method.
    return item && const_cast<Item*>(item)->Explodable() && !item->needFall && !item->falling &&
           !item->destroying && !item->JustCreatedItem();
}

// Tries its sources in order and stops at the first that yields something: pieces off jelly when
// the flier spreads it, the goal, pieces next to target pieces, lonely or caged pieces, obstacles,
// and last any explodable piece. In the bonus only the last one is used.
std::vector<MarmaladeCandidate> MarmaladeFly::Candidates(bool bonus) const {
    Level::FieldBoard* board = CurrentField();
    if (!board) return {};
    const Item* own = thisItem.get();
    const Platform::GameObject* self = gameObject();
    auto filter = [&](const std::vector<MarmaladeCandidate>& list) {
        return MarmaladeUtils::MarmaladeCondition(list, self, own);
    };
    std::vector<MarmaladeCandidate> p;
    if (!bonus && setJelly)
        p = filter(PiecesOnCells(*board, [](Square& cell) {
            // A flier that carries jelly looks for pieces on cells that do not have it yet, since
            // landing on jelly would spread nothing new.
            return cell.type != SquareTypes::JellyBlock && cell.type != SquareTypes::NONE;
        }));
    if (p.empty() && !bonus) p = GoalCandidates(*board, self, own);
    if (p.empty() && !bonus) {
        std::vector<Square*> below;
        for (const auto& cell : board->squaresArray) {
            Item* piece = cell ? cell->GetItem() : nullptr;
            // Looks for pieces that cannot be combined and carry a TargetComponent, and aims at
            // what stands in the cell after them.
            if (piece && !piece->Combinable && piece->GetComponent<TargetScripts::TargetComponent>())
                if (Square* next = cell->GetNextSquare()) below.push_back(next);
        }
        std::vector<MarmaladeCandidate> pieces;
        for (Square* cell : below) AddPiece(pieces, cell->GetItem());
        p = filter(pieces);
    }
    if (p.empty() && !bonus) {
        std::vector<MarmaladeCandidate> lonely;
        for (const auto& piece : board->GetLonelyItemsOrCage())
            if (ArgItems(piece.get())) lonely.push_back({piece, nullptr});
        p = filter(lonely);
    }
    if (p.empty() && !bonus)
        p = Cells(*board, [](Square& cell) { return cell.IsObstacle() && cell.IsHaveDestroybleObstacle(); });
    if (p.empty()) p = filter(PiecesOnCells(*board, [](Square&) { return true; }));
    // Goal cells and obstacle cells come here unfiltered, so the condition is applied once more to
    // the final list. If nothing is left, Hop waits and searches again.
    return filter(p);
}

void MarmaladeFly::FindTarget() {
    const bool bonus = InBonus();
    std::vector<MarmaladeCandidate> candidates = Candidates(bonus);
    // Leaves TargetItem empty, which Hop counts as one failed search.
    if (candidates.empty()) return;
    MarmaladeCandidate chosen;
    if (bonus) {
        // Nearby specials first: the higher the kind's number, the nearer it counts.
        float best = std::numeric_limits<float>::max();
        const Vector2 here = transform().position().xy();
        for (const auto& candidate : candidates) {
            const Item* piece = candidate.GetItem();
            const float distance =
                Vector2::Distance(here, candidate.GetSceneObject()->transform().position().xy());
            // A plain piece 2 units away weighs 2 - 0 = 2, while a PACKAGE (3) at 4 units weighs 4
            // - 3 = 1 and is chosen. On equal weights the earlier candidate stays.
            const float weight = distance - (piece ? float(static_cast<int>(piece->currentType)) : 0.f);
            if (weight < best) {
                best = weight;
                chosen = candidate;
            }
        }
    } else {
        // The range's upper end is the list size and is not itself drawn, so the index stays
        // inside the list, which is known not to be empty here.
        chosen = candidates[std::size_t(Platform::Random::Range(0, int(candidates.size())))];
    }
    Claim(chosen);
}

void MarmaladeFly::ChangeAndDestroy(Item* piece) {
    // The kind is set before ChangeType is called. The callback sets off the new special as soon
    // as it is handed over, and the replaced piece is destroyed after that.
    piece->SetNextType(nextItemType);
    piece->ChangeType(
        [](Item* created) {
            if (created) created->DestroyItem(false, true, nullptr, false);
        },
        false, true);
    piece->DestroyItem(false, true, nullptr, false);
}

void MarmaladeFly::ReachItem() {
    const Platform::GameObject* object = TargetItem.GetSceneObject();
    // A target that went out of sight is not hit. TargetItem keeps it until CheckTargetUpdate or
    // OnDisable clears it.
    if (!object || !object->activeInHierarchy()) return;
    if (TargetItem.item) {
        Item* piece = TargetItem.item.get();
        // Jelly is spread while the piece still stands, because its cell is reached through the
        // piece.
        if (setJelly) SpecialEffects::SpreadJelly(piece->square.get());
        // With nextItemType PACKAGE a plain piece or a multicolour becomes a package and goes off,
        // while a striped piece is simply destroyed and keeps its own effect. With NONE every
        // piece is destroyed as it is.
        const bool special =
            piece->currentType != ItemsTypes::NONE && piece->currentType != ItemsTypes::MULTICOLOR;
        if (nextItemType == ItemsTypes::NONE || special)
            piece->DestroyItem(true, true, thisItem.get(), false);
        else
            ChangeAndDestroy(piece);
    } else if (Square* cell = TargetItem.cell.get()) {
        Item* piece = cell->GetItem();
        // On a cell target only a plain piece is changed; the block is hit in any case, with or
        // without a piece on it.
        if (piece && piece->currentType == ItemsTypes::NONE && nextItemType != ItemsTypes::NONE)
            ChangeAndDestroy(piece);
        cell->DestroyBlock(false);
        if (setJelly) SpecialEffects::SpreadJelly(cell);
    }
    // Frees the target for other fliers and empties TargetItem, so the next hop has to search
    // anew.
    ReleaseClaim();
    TargetItem = {};
}

void MarmaladeFly::DestroyMarmalade() {
    GUI::SoundBase::Play("catFoot");
    // Runs after every landing, the first included, so matches are looked for while the flier may
    // still have a hop to make.
    if (LevelManager::THIS) LevelManager::THIS->FindMatches();
}

}  // namespace Brisvale::Scripts::Items
