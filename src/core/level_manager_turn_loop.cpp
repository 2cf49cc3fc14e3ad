// Turn resolution: the loop that destroys, lets fall and refills until the board is still, the
// reshuffle of a board without moves, the idle hint of the fall direction and the board queries.
#include <algorithm>
#include <memory>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "combiner/combine_manager.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/ai.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/assert.h"
#include "platform/awaitables.h"
#include "platform/collider2d.h"
#include "platform/game_object.h"
#include "platform/layer_mask.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/spare_vectors.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"
#include "system/wait_while_collect.h"
#include "system/wait_while_destroy_pipeline.h"
#include "system/wait_while_destroying.h"
#include "system/wait_while_fall.h"
#include "targets/animate_items.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::Core {

using Blocks::Square;
using TargetCollecting = TargetScripts::TargetSystem::CollectingTypes;
using Items::ItemsTypes;
using Platform::GameObject;
using Platform::Ref;
using Platform::Routine;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// A board still unsettled after this many passes is taken to be looping.
constexpr int MaxPasses = 21;
constexpr int ComboWordMin = 3;            // matches in one turn that earn the first combo word
constexpr float ComboWordSeconds = 1.5f;   // a combo word stays up this long
constexpr float NoMatchesBannerDelay = 1;  // seconds between the banner and the reshuffle
constexpr float RegenSettle = 0.5f;
constexpr float GrowInSeconds = 0.3f;
constexpr float IdleFirstWait = 3;
constexpr float IdleShortWait = 1;
constexpr float IdleLongWait = 3;
constexpr float StripeSeconds = 1;
constexpr float FindMatchesDelay = 0.2f;  // after a boost animation

// A flight counts as under way for as long as its entry is not null, so finished ones need not be
// removed from the list.
bool AnyFlight(const std::vector<Ref<TargetScripts::AnimateItems>>& flights) {
    return std::any_of(flights.begin(), flights.end(), [](const auto& flight) { return bool(flight); });
}

// Holds its own Ref, since the object may be destroyed during the wait.
Routine HideAfter(Ref<GameObject> object, float seconds) {
    co_await Platform::WaitForSeconds(seconds);
    if (object) object->SetActive(false);
}

int ItemLayerMask() {
    static const int mask = Platform::LayerMask::GetMask("Item");
    return mask;
}

// A field marked noRegenLevel keeps its board even without a move.
bool MayReshuffle(const Level::FieldBoard* board) {
    return board && !(board->fieldData && board->fieldData->noRegenLevel);
}

// The collider may sit on a child of the piece, hence the search through the parents.
Items::Item* PieceOf(const Platform::Collider2D* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<Items::Item>() : nullptr;
}

}  // namespace

System::Combiner::CombineManager& LevelManager::CombineManager() {
    if (!combineManager) combineManager = std::make_shared<System::Combiner::CombineManager>();
    return *combineManager;
}

// Only one FallingDown runs at a time. A call during a turn just asks for another pass, which the
// loop reads when it decides whether to stop.
void LevelManager::FindMatches() {
    if (findMatchesStarted) {
        checkMatchesAgain = true;
        return;
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(FallingDown());
}

Routine LevelManager::FindMatchDelay() {
    co_await Platform::WaitForSeconds(FindMatchesDelay);
    // This is a wait on a level that may be gone afterwards, so the call goes through THIS.
    if (THIS) THIS->FindMatches();
}

// Each pass destroys the marked pieces, waits for destruction, falls, landings and collecting
// flights, and then looks for new matches. The loop ends when there is no match, no empty cell and
// no request for another pass, or when MaxPasses is reached.
Routine LevelManager::FallingDown() {
    findMatchesStarted = true;
    thrivingBlockDestroyed = false;
    combo = 0;
    if (Items::AI::THIS) Items::AI::THIS->allowShowTip = false;
    if (FieldBoard* board = field()) {
        // A hint cut short leaves its piece in the animator's rest state.
        for (const auto& piece : board->GetItems())
            if (piece && piece->anim) piece->anim->Rebind();
    }
    destLoopIterations = 0;
    for (;;) {
        ++destLoopIterations;
        // Cleared before the waits, so a request that arrives during any of them is still set when
        // the pass decides whether to stop.
        checkMatchesAgain = false;
        FieldBoard* board = field();
        if (board) {
            std::vector<Ref<Item>> pieces = BoardPieces();
            std::vector<Ref<Item>> marked;
            for (const auto& piece : pieces)
                if (piece && piece->destroyNext) marked.push_back(piece);
            // Only the marked pieces are needed from here on, so the list goes back to the spares
            // before the wait.
            Platform::SpareVectors<Ref<Item>>::Give(std::move(pieces));
            if (!marked.empty()) {
                System::WaitWhileDestroyPipeline destroyed(std::move(marked), {});
                co_await destroyed;
            }
        }
        // Covers pieces whose destruction began elsewhere as well as those marked above, and reads
        // the board again because the wait before may have changed it.
        System::WaitWhileDestroying destroying(BoardPieces());
        co_await destroying;
        // Falling can be held up from outside, and the wait for falls starts only once that hold
        // is over.
        if (StopFall()) co_await Platform::WaitWhile([this] { return StopFall(); });
        System::WaitWhileFall fall(BoardPieces());
        co_await fall;
        // A landed piece checks for matches 0.2 s after its fall: a turn that ended before would let the
        // next swap start under that check, which can destroy the swapped piece in the middle of its swap.
        if (settlingPieces > 0) co_await Platform::WaitWhile([this] { return settlingPieces > 0; });
        System::WaitWhileCollect collect(animateItems);
        co_await collect;
        // The swap that brought an ingredient down looks at the bottom only when its own piece survived
        // the turn, so each pass looks again once the board has settled.
        if (levelData)
            for (const auto& counter : levelData->GetTargetsByAction(TargetCollecting::ReachBottom))
                if (counter->CheckBottom()) checkMatchesAgain = true;

        // Read again because the board may have been replaced or removed during the waits.
        board = field();
        if (!board) break;
        const auto combines = CombineManager().GetCombines(board);
        const bool anyMatch = std::any_of(combines.begin(), combines.end(), [](const auto& combine) {
            return combine && !combine->items.empty();
        });
        // An empty cell alone is reason enough for another pass, since it may still be filled and
        // form a match.
        if (!anyMatch && !board->HasEmptySquares() && !checkMatchesAgain) break;

        // The first pass's match was marked by the swap that started the turn. The cascades marked here
        // count for the combo words: the landing checks come 0.2 s late and seldom see them first.
        if (destLoopIterations >= 2) {
            for (const auto& combine : combines) {
                if (!combine || combine->items.empty()) continue;
                // A combine with a piece already marked or being destroyed is taken as counted, so
                // it does not raise combo a second time.
                const bool counted =
                    std::any_of(combine->items.begin(), combine->items.end(), [](const Ref<Item>& piece) {
                        return piece && (piece->destroying || piece->destroyNext);
                    });
                if (!counted) ++combo;
                if (combine->nextType == ItemsTypes::NONE) continue;
                // One protected piece keeps the whole combine from producing a special, but its
                // pieces are still marked for destruction below.
                const bool protectedPiece = std::any_of(
                    combine->items.begin(), combine->items.end(),
                    [](const Ref<Item>& piece) { return piece && piece->dontDestroyForThisCombine; });
                if (protectedPiece) continue;
                // Any piece of the combine may carry the special; the upper bound is exclusive, so
                // a combine of 4 draws an index from 0 to 3.
                const auto& carrier = combine->items[Platform::Random::Range(0, int(combine->items.size()))];
                if (carrier) carrier->SetNextType(combine->nextType);
            }
            // Marking waits until each combine has been examined. Done in the loop above, it would
            // make a later combine sharing a piece look already counted.
            for (const auto& combine : combines)
                if (combine)
                    for (const auto& piece : combine->items)
                        if (piece) piece->destroyNext = true;
        }
        // The counters are brought up to date here only while no collecting flight is under way.
        if (levelData && !AnyFlight(animateItems))
            for (const auto& counter : levelData->TargetCounters) counter->GetCount(true);
        // Gives up on pass 21 and deals the board anew without the banner, unless the field is
        // marked noRegenLevel.
        if (destLoopIterations >= MaxPasses) {
            Err_NoMatches();
            break;
        }
    }

    if (combo >= ComboWordMin && GameStatus == GameState::Playing) {
        // Longer combos pick later words and the last word serves all beyond: with 3 words, a
        // combo of 3 gives word 0, 4 gives 1 and 7 gives 2.
        const int word = std::min(combo - ComboWordMin, int(gratzWords.size()) - 1);
        if (const auto& shown = gratzWords[size_t(word)]) {
            shown->SetActive(true);
            StartCoroutine(HideAfter(shown, ComboWordSeconds));
        }
        GUI::SoundBase::Play("combo", word);
        combo = 0;
        OnCombo.Invoke();
    }
    // Released before the status is tested, because PreWinLoop waits on dragBlocked and
    // findMatchesStarted while the game is no longer in play.
    SetDragBlocked(false);
    findMatchesStarted = false;
    checkMatchesAgain = false;
    // Outside Playing, as during a reshuffle, there is no hint, no OnTurnEnd and no check for win
    // or loss.
    if (GameStatus != GameState::Playing) co_return;
    if (Items::AI* ai = Items::AI::THIS.get(); ai && ai->gameObject()->activeInHierarchy())
        ai->StartCoroutine(ai->CheckPossibleCombines());
    // Collected pieces must arrive before the result is judged. The turn is already released, so
    // the next one can begin during this wait.
    if (AnyFlight(animateItems)) co_await Platform::WaitWhile([this] { return AnyFlight(animateItems); });
    OnTurnEnd.Invoke();
    CheckWinLose();
}

// Reshuffles with the banner and the grow-in of the pieces; Err_NoMatches does the same without
// either.
void LevelManager::NoMatches() {
    if (MayReshuffle(field())) StartCoroutine(NoMatchesCor(false));
}

void LevelManager::Err_NoMatches() {
    if (MayReshuffle(field())) StartCoroutine(NoMatchesCor(true));
}

Routine LevelManager::NoMatchesCor(bool silent) {
    // The first request moves the status to RegenLevel, so a second one arriving before the
    // reshuffle ends stops here.
    if (GameStatus != GameState::Playing) co_return;
    SetDragBlocked(true);
    GUI::SoundBase::Play("noMatch");
    if (!silent && NoMoreMatches) NoMoreMatches->SetActive(true);
    // RegenMatchesCor reads this status twice: to wait for RegenSettle first and to return to
    // Playing at the end.
    SetGameStatus(GameState::RegenLevel);
    co_await Platform::WaitForSeconds(NoMatchesBannerDelay);
    if (NoMoreMatches) NoMoreMatches->SetActive(false);
    StartRegen(silent);
}

void LevelManager::ReGenLevel() {
    StartRegen(false);
}

void LevelManager::Err_ReGenLevel() {
    StartRegen(true);
}

// OnLevelLoaded fires as soon as the routine has been started, so listeners cannot take the new
// board as settled.
void LevelManager::StartRegen(bool silent) {
    SetDragBlocked(true);
    StartCoroutine(RegenMatchesCor(false, silent));
    OnLevelLoaded.Invoke();
}

Routine LevelManager::RegenMatches(bool onlyFalling) {
    return RegenMatchesCor(onlyFalling, false);
}

Routine LevelManager::Err_RegenMatches(bool onlyFalling) {
    return RegenMatchesCor(onlyFalling, true);
}

// The silent variant re-deals by filling empty cells and leaves the pieces shown.
Routine LevelManager::RegenMatchesCor(bool refillOnly, bool silent) {
    // Only a reshuffle that came through the RegenLevel status waits here; the other callers go
    // straight on.
    if (GameStatus == GameState::RegenLevel) co_await Platform::WaitForSeconds(RegenSettle);
    Ref<FieldBoard> board = field();
    // A refill keeps the pieces and sets onlyFalling until the board has settled; otherwise the
    // pieces are dealt anew.
    if (refillOnly)
        onlyFalling = true;
    else if (board)
        silent ? board->Err_RegenItems(false) : board->RegenItems(false);
    // Only the images are hidden: a deactivated piece would pass for a free one of the pool while its
    // cell still holds it.
    if (board && !silent)
        for (const auto& piece : board->GetItems())
            if (piece) piece->HideSprites(true);
    co_await Platform::WaitForFixedUpdate{};
    // A new board must not open with a ready match. Each round waits for the falls, recolours the
    // pieces of all matches found and looks again, because a new colour can form another match.
    for (;;) {
        System::WaitWhileFall fall(BoardPieces());
        co_await fall;
        if (!board) break;
        auto combined = CombineManager().GetCombinedItems(board.get(), false);
        // With marmalade enabled, the combination that GetMarmaladeCombines finds counts as a
        // ready match too.
        if (levelData && levelData->enableMarmalade && Items::AI::THIS)
            if (const auto square = Items::AI::THIS->GetMarmaladeCombines(board.get()))
                combined.push_back(square->items);
        // An empty list has nothing to recolour, and leaving it in would keep the loop from
        // ending.
        std::erase_if(combined, [](const auto& pieces) { return pieces.empty(); });
        co_await Platform::WaitForEndOfFrame{};
        if (combined.empty()) break;
        for (const auto& pieces : combined)
            for (const auto& piece : pieces)
                if (piece) piece->GenColor();
    }
    SetPreBoosts();
    // A refill leaves the drag block as it is, for the caller to lift.
    if (!refillOnly) SetDragBlocked(false);
    onlyFalling = false;
    if (GameStatus == GameState::RegenLevel) SetGameStatus(GameState::Playing);
    co_await Platform::WaitForEndOfFrame{};
    // The silent variant never hid its pieces, so there is nothing to grow in.
    if (!board || silent) co_return;
    for (const auto& piece : board->GetItems()) {
        if (!piece) continue;
        Platform::Transform& place = piece->transform();
        const Vector3 scale = place.localScale();
        // Scaled to zero before the images return, or the piece would show at full size until the
        // tween starts. The scale saved above is the tween's goal, so pieces of another size keep
        // it.
        place.SetLocalScale(Vector3::zero());
        piece->HideSprites(false);
        Platform::Tween::Scale(place, scale, GrowInSeconds);
    }
}

// Affects only pieces of type NONE, so the specials stay. Without effects the piece just plays its
// "disappear" animation instead of going through DestroyItem.
void LevelManager::DestroyItems(bool withoutEffects) {
    FieldBoard* board = field();
    if (!BV_EXPECT(board, "pieces are destroyed on the board in play")) return;
    for (const auto& piece : board->GetItems()) {
        if (!piece || piece->currentType != ItemsTypes::NONE) continue;
        if (withoutEffects)
            piece->PlayDestroyAnimation("disappear");
        else
            piece->DestroyItem(false, true, nullptr, false);
    }
}

// Runs only on a board whose cells have more than one direction. That is tested once, against the
// first cell found; afterwards the hint repeats while the level is in play and no turn is running.
Routine LevelManager::IdleItemsDirection() {
    Ref<FieldBoard> board = field();
    if (!board) co_return;
    const auto cells = board->GetSquares();
    const Square* firstCell = nullptr;
    bool manyDirections = false;
    for (const auto& cell : cells) {
        if (!cell) continue;
        if (!firstCell) firstCell = cell.get();
        if (cell->direction != firstCell->direction) manyDirections = true;
    }
    if (!manyDirections) co_return;
    co_await Platform::WaitForSeconds(IdleFirstWait);
    for (;;) {
        if (board && GameStatus == GameState::Playing && !findMatchesStarted) {
            // Pieces by the direction group of their cell, the group reaching highest up its sequence first.
            struct Group {
                const Square* key;
                int highest;
                std::vector<Ref<Item>> pieces;
            };
            std::vector<Group> groups;
            for (const auto& piece : board->GetItems()) {
                const Square* cell = piece ? piece->square.get() : nullptr;
                if (!cell || cell->squaresGroup.empty()) continue;
                // The first cell of a group stands for the whole group, so two pieces belong
                // together when this pointer is equal.
                const Square* key = cell->squaresGroup.front().get();
                auto group = std::find_if(groups.begin(), groups.end(),
                                          [key](const Group& g) { return g.key == key; });
                if (group == groups.end())
                    group = groups.insert(groups.end(), Group{key, cell->orderInSequence, {}});
                // The group ranks by its highest piece: orders 2, 7 and 5 give 7.
                group->highest = std::max(group->highest, cell->orderInSequence);
                group->pieces.push_back(piece);
            }
            // Stable, so groups of equal height keep the order in which the board listed them.
            std::stable_sort(groups.begin(), groups.end(),
                             [](const Group& a, const Group& b) { return a.highest > b.highest; });
            // The groups go one after another; the next starts as soon as one piece of the current
            // group reports or all its nudges have stopped.
            for (const Group& group : groups) {
                // Shared with the pieces' nudges, which may outlive this routine.
                auto finished = std::make_shared<bool>(false);
                std::vector<Platform::RoutineHandle> nudges;
                for (const auto& piece : group.pieces) {
                    // Tested again here, because the waits for earlier groups leave time for a
                    // piece to be destroyed.
                    if (!piece || piece->destroying || !piece->gameObject()->activeInHierarchy()) continue;
                    nudges.push_back(
                        piece->StartCoroutine(piece->DirectionAnimation([finished] { *finished = true; })));
                }
                // A group whose pieces all vanish before reporting must not hold the hint up.
                const bool* done = finished.get();
                const auto* running = &nudges;
                // The pointers refer to locals of this suspended routine, which outlive the wait.
                // A group that started no nudge passes at once, since none_of is true for an empty
                // list.
                co_await Platform::WaitUntil([done, running] {
                    return *done ||
                           std::none_of(running->begin(), running->end(),
                                        [](const Platform::RoutineHandle& h) { return h.IsRunning(); });
                });
            }
        }
        // Together with the next wait this leaves 4 seconds between rounds, and the same pause is
        // spent when the hint was not allowed to play.
        co_await Platform::WaitForSeconds(IdleShortWait);
        co_await Platform::WaitForSeconds(IdleLongWait);
    }
}

std::vector<Ref<Items::Item>> LevelManager::BoardPieces() const {
    // The board's GetItems with nothing left out, into a spare list: the loop makes three a pass and
    // gives each back.
    std::vector<Ref<Items::Item>> pieces = Platform::SpareVectors<Ref<Items::Item>>::Take();
    if (const FieldBoard* board = field())
        for (const auto& cell : board->squaresArray)
            if (Items::Item* piece = cell ? cell->GetItem() : nullptr) pieces.emplace_back(piece);
    return pieces;
}

// The stricter test: a board at rest whose dragging is blocked does not count as still.
bool LevelManager::IsBoardStill() const {
    return !dragBlocked && IsBoardAtRest();
}

bool LevelManager::IsBoardAtRest() const {
    if (GameStatus != GameState::Playing || findMatchesStarted || StopFall() || settlingPieces > 0)
        return false;
    const FieldBoard* board = field();
    if (!board) return false;
    // One pass for the pieces that move and the cells that await one (FieldBoard::HasEmptySquares).
    for (const auto& cell : board->squaresArray) {
        Square* square = cell.get();
        if (!square) continue;
        // An occupied cell is judged by its piece. An empty one matters only when it awaits a
        // refill, so cells that stay empty do not keep the board from being at rest.
        if (const Item* piece = square->GetItem()) {
            if (piece->falling || piece->needFall || piece->destroying) return false;
        } else if (square->AwaitsRefill()) {
            return false;
        }
    }
    return true;
}

Square* LevelManager::GetSquare(int col, int row, bool safe) const {
    const FieldBoard* board = field();
    return board ? board->GetSquare(col, row, safe) : nullptr;
}

// Missing cells are left out, so a position in the list is not a column number: with a gap at
// column 2, the cell of column 3 stands at index 2.
std::vector<Ref<Square>> LevelManager::GetRowSquare(int row) const {
    std::vector<Ref<Square>> cells;
    const FieldBoard* board = field();
    if (!board || !board->fieldData) return cells;
    for (int col = 0; col < board->fieldData->maxCols; ++col)
        if (Square* cell = board->GetSquare(col, row); cell && !cell->IsNone()) cells.emplace_back(cell);
    return cells;
}

std::vector<Ref<Square>> LevelManager::GetColumnSquare(int col) const {
    std::vector<Ref<Square>> cells;
    const FieldBoard* board = field();
    if (!board || !board->fieldData) return cells;
    for (int row = 0; row < board->fieldData->maxRows; ++row)
        if (Square* cell = board->GetSquare(col, row); cell && !cell->IsNone()) cells.emplace_back(cell);
    return cells;
}

// Cells without a piece are skipped, so the list can be shorter than GetRowSquare's.
std::vector<Ref<Items::Item>> LevelManager::GetRow(int row) const {
    std::vector<Ref<Item>> pieces;
    for (const auto& cell : GetRowSquare(row))
        if (Item* piece = cell->GetItem()) pieces.emplace_back(piece);
    return pieces;
}

std::vector<Ref<Items::Item>> LevelManager::GetColumn(int col) const {
    std::vector<Ref<Item>> pieces;
    for (const auto& cell : GetColumnSquare(col))
        if (Item* piece = cell->GetItem()) pieces.emplace_back(piece);
    return pieces;
}

// Returns the 3 by 3 block row by row with the cell itself in the middle. Places without a square
// stay as null entries, so callers must test each: for row 2, column 3 it covers rows 1 to 3 and
// columns 2 to 4.
std::vector<Ref<Square>> LevelManager::GetSquaresAroundSquare(Square* square) const {
    std::vector<Ref<Square>> cells;
    const FieldBoard* board = field();
    if (!board || !square) return cells;
    for (int row = square->row - 1; row <= square->row + 1; ++row)
        for (int col = square->col - 1; col <= square->col + 1; ++col)
            cells.emplace_back(board->GetSquare(col, row, true));
    return cells;
}

// The piece each line from the cell's centre meets nearest the far cell's centre.
std::vector<Ref<Items::Item>> LevelManager::GetItemsAround8(Square* square) const {
    std::vector<Ref<Item>> pieces;
    if (!square) return pieces;
    const Vector2 from = square->transform().position().xy();
    for (const auto& cell : GetSquaresAroundSquare(square)) {
        if (!cell) continue;
        const Vector2 to = cell->transform().position().xy();
        const float length = Vector2::Distance(from, to);
        std::vector<Platform::Collider2D*> hits;
        // The block includes the cell itself, where the length is 0 and the line has no direction
        // to divide out, so the pieces at that point are looked up instead.
        if (length <= 0) {
            hits = Platform::Physics2D::OverlapPointAll(to, ItemLayerMask());
        } else {
            for (const auto& hit :
                 Platform::Physics2D::RaycastAll(from, (to - from) / length, length, ItemLayerMask()))
                hits.push_back(hit.collider);
        }
        Item* nearest = nullptr;
        float nearestDistance = 0;
        for (const auto* collider : hits) {
            Item* piece = PieceOf(collider);
            if (!piece) continue;
            // Measured from the piece's own position and not from where the line met its collider.
            // If the far cell is empty, a piece nearer the start can win, so one piece may appear
            // for several cells.
            const float distance = Vector2::Distance(piece->transform().position().xy(), to);
            if (!nearest || distance < nearestDistance) {
                nearest = piece;
                nearestDistance = distance;
            }
        }
        if (nearest) pieces.emplace_back(nearest);
    }
    return pieces;
}

std::vector<Ref<Items::Item>> LevelManager::GetItemsAround9(Square* square) const {
    auto pieces = GetItemsAround8(square);
    if (Item* own = square ? square->GetItem() : nullptr) pieces.emplace_back(own);
    return pieces;
}

void LevelManager::StripedShow(GameObject* obj, bool horrizontal) {
    if (!obj) return;
    GameObject* effect = GameObject::Create("StripesEffect");
    effect->transform().SetPosition(obj->transform().position());
    // The beam image lies flat by default and needs a quarter turn for a column.
    if (!horrizontal) effect->transform().SetLocalEulerAngles({0, 0, 90});
    auto* image = effect->AddComponent<Platform::SpriteRenderer>();
    image->SetSprite("effect_beam");
    image->sortingOrder = 5;
    // Nothing else keeps hold of the effect, so its removal is scheduled here.
    Platform::Object::Destroy(effect, StripeSeconds);
}

}  // namespace Brisvale::Scripts::Core
