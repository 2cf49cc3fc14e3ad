// One target of the level in play.
#include "targets/target_counter.h"

#include <algorithm>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "targets/animate_items.h"
#include "targets/target_component.h"
#include "targets/target_gui.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

namespace {
// Tracks how much of one target is still missing and decides when it is reached. Reported cells
// and pieces that show a target image start a flight to the target panel, and the count drops only
// when the flight's callback calls changeCount. Targets counted from the level are recounted from
// the board on request, Spread ones by the cells not yet covered, and star targets subtract the
// stars or score earned from their starting amount. The handler below is shared by all counters,
// and most methods reach the board through LevelManager::THIS.
TargetCounter::CountReachedHandler countReachedHandler = nullptr;
constexpr std::string_view StarsTarget = "Stars";

Level::FieldBoard* CurrentField() {
    return Core::LevelManager::THIS ? Core::LevelManager::THIS->field() : nullptr;
}

// Guards the recounts: with no field built they would find nothing and return 0, which reads as a
// reached target. Entries in the list may be null, so a non-empty list is not enough.
bool AnyBoard() {
    const Core::LevelManager* level = Core::LevelManager::THIS.get();
    return level && std::any_of(level->fieldBoards.begin(), level->fieldBoards.end(),
                                [](const auto& board) { return bool(board); });
}
}  // namespace

TargetCounter::TargetCounter(std::string targetTemplate, int count, std::vector<std::string> images,
                             int color, std::shared_ptr<const TargetContainer> targetLevel,
                             bool notFinishUntilMoveOut, const TargetObject& targetObject,
                             const Level::LevelData& level)
    : targetTemplate(std::move(targetTemplate)),
      count(count),
      extraObjects(std::move(images)),
      color(color),
      targetLevel(std::move(targetLevel)),
      NotFinishUntilMoveOut(notFinishUntilMoveOut) {
    // The sprite marked for the interface wins as panel image; otherwise the first counted image
    // is used, and with neither extraObject stays empty.
    auto uiSprite = std::find_if(targetObject.sprites.begin(), targetObject.sprites.end(),
                                 [](const auto& sprite) { return sprite.uiSprite; });
    if (uiSprite != targetObject.sprites.end())
        extraObject = uiSprite->icon;
    else if (!extraObjects.empty())
        extraObject = extraObjects.front();
    // Must precede the recount at the end of the constructor, which switches on collectingAction.
    // The member is named through this because the parameter of the same name has been moved from.
    if (this->targetLevel) collectingAction = this->targetLevel->collectAction;

    if (IsTargetStars() && targetObject.ShowTheScoreForStar) {
        showScores = true;
        const int thresholds[] = {level.star1, level.star2, level.star3};
        if (count < 1 || count > 3)
            Platform::Debug::LogError("a Stars target counts 1 to 3 stars, not " + std::to_string(count));
        // With thresholds 1000, 2000 and 3000, a count of 2 picks index 1 and asks for 2000
        // points. A count of 5 is logged and clamped to 3, which asks for 3000.
        this->count = thresholds[std::clamp(count, 1, 3) - 1];
    }
    // Savecount keeps this starting amount, from which UpdateStars later subtracts.
    this->count = Savecount = preCount = GetCountForSquares(false);
}

void TargetCounter::SetCountReachedHandler(CountReachedHandler handler) {
    countReachedHandler = handler;
}

// The handler is chosen on the unclamped sum: 3 - 1 = 2 stays silent and 1 - 1 = 0 runs it. A
// further flight landing at 0 gives -1, so the handler runs again while the stored count stays 0.
void TargetCounter::changeCount(int delta) {
    int unclamped = count + delta;
    count = std::max(0, unclamped);
    preCount = count;
    if (unclamped <= 0 && countReachedHandler) countReachedHandler();
}

// With game set, the stored count is returned, except for Spread, which is recounted on the
// current field. Without it, level-counted targets are recounted over all fields.
int TargetCounter::GetCount(bool game) {
    if (IsTargetStars()) return count;
    if (!game) return std::max(0, GetCountForSquares(false));
    return collectingAction == CollectingTypes::Spread ? GetSubLevelSquareSpredCount() : count;
}

int TargetCounter::GetCountForSquares(bool subLevel) {
    if (!targetLevel || targetLevel->setCount != SetCount::FromLevel) return count;
    switch (collectingAction) {
        case CollectingTypes::Destroy:
        case CollectingTypes::Clear:
            // The recount is stored as well as returned, so this query changes count; with
            // subLevel set, count then holds the current field's share alone. The Spread case
            // leaves count untouched.
            return count = GetSquareTargetCount(subLevel);
        case CollectingTypes::Spread:
            return GetSquareSpreadCount(subLevel);
        default:
            return count;
    }
}

bool TargetCounter::IsTotalTargetReached() {
    return GetCountForSquares(false) < 1;
}

bool TargetCounter::IsTargetReachedSublevel() {
    if (targetLevel && targetLevel->CanSwithSublevel) return true;
    if (collectingAction == CollectingTypes::ReachBottom) {
        const Level::FieldBoard* board = CurrentField();
        // Here the stored count is ignored: the sub-level is done once no ingredient piece is left
        // on the current field, whichever images this counter collects.
        if (board && board->IngredientsByEditor) {
            const auto pieces = board->GetItems();
            return std::none_of(pieces.begin(), pieces.end(), [](const auto& piece) {
                return piece && piece->currentType == Items::ItemsTypes::INGREDIENT;
            });
        }
    }
    return GetCountForSquares(true) < 1;
}

bool TargetCounter::IsTargetStars() const {
    return GetTargetName() == StarsTarget;
}

// A counter without a catalogue entry gets an empty name, so it is never taken for a Stars target.
std::string_view TargetCounter::GetTargetName() const {
    return targetLevel ? std::string_view(targetLevel->name) : std::string_view();
}

void TargetCounter::BindGUI(TargetGUI* gui) {
    TargetGui = gui;
}

void TargetCounter::UpdateStars() {
    if (!IsTargetStars()) return;
    const int earned = showScores ? Core::LevelManager::Score
                                  : (Core::LevelManager::THIS ? Core::LevelManager::THIS->stars : 0);
    // Computed from the starting amount each time, so repeated calls don't add up: 2000 asked and
    // 1500 scored leaves 500, and 2500 scored leaves 0. The count reached handler is not run here.
    count = std::max(0, Savecount - earned);
}

void TargetCounter::CheckTarget(std::span<Items::Item* const> items) {
    for (Items::Item* piece : items)
        if (piece) OnCheckTarget(*piece, *piece->gameObject());
}

void TargetCounter::CheckTarget(std::span<Blocks::Square* const> squares, bool afterDestroy) {
    switch (collectingAction) {
        case CollectingTypes::Spread: {
            // Jelly spreads to the whole group if at least one of its cells already shows it. The
            // test finishes before any cell is changed, since a converted cell could otherwise
            // count as the source.
            const bool touchesJelly = std::any_of(
                squares.begin(), squares.end(),
                [this](Blocks::Square* cell) { return cell && CountCellTargetLayers(*cell) > 0; });
            if (!touchesJelly) return;
            for (Blocks::Square* cell : squares)
                if (cell) cell->SetType(Blocks::SquareTypes::JellyBlock, 1, Blocks::SquareTypes::NONE, 1);
            return;
        }
        case CollectingTypes::Clear:
            if (afterDestroy) return;
            // Ignores the reported cells and looks at every marked block in the scene, reporting
            // those that are cleared.
            for (auto* marker : Platform::GameObject::FindObjectsOfType<TargetComponent>()) {
                auto* block = marker->GetComponent<Blocks::Square>();
                if (block && block->IsCleared()) OnCheckTarget(*block, *block->gameObject());
            }
            return;
        case CollectingTypes::Destroy:
        case CollectingTypes::ReachBottom:
            for (Blocks::Square* cell : squares)
                if (cell) OnCheckTarget(*cell, *cell->gameObject());
            return;
    }
}

Platform::SpriteRenderer* TargetCounter::TopTargetLayer(Blocks::ISquareItemCommon& object) const {
    if (collectingAction == CollectingTypes::ReachBottom && !object.IsBottom()) return nullptr;
    // On equal sorting orders the earlier layer is kept, because only a strictly higher one
    // replaces it.
    Platform::SpriteRenderer* top = nullptr;
    for (const auto& layer : object.GetSpriteRenderers())
        if (layer && ShowsTargetImage(*layer) && (!top || layer->sortingOrder > top->sortingOrder))
            top = layer.get();
    return top;
}

bool TargetCounter::Wants(Blocks::ISquareItemCommon& object) const {
    return count >= 1 && TopTargetLayer(object);
}

void TargetCounter::OnCheckTarget(Blocks::ISquareItemCommon& object, Platform::GameObject& reported) {
    if (collectingAction == CollectingTypes::ReachBottom && !object.IsBottom()) return;
    Platform::SpriteRenderer* top = TopTargetLayer(object);
    // The count falls on landing, not on launch, so with 1 missing several objects can each start
    // a flight; changeCount keeps the result at 0.
    if (top && count >= 1) {
        const auto* cell = top->gameObject()->GetComponent<Blocks::Square>();
        Core::LevelManager* level = Core::LevelManager::THIS.get();
        // Stops a cell from starting a second flight while one carrying its hash is still listed.
        // The hash comes from the object that holds the layer, and pieces, which have no cell
        // there, skip this test.
        const bool flying =
            cell && level &&
            std::any_of(level->animateItems.begin(), level->animateItems.end(), [&](const auto& flight) {
                return flight && flight->linkObjectHash == cell->hashCode;
            });
        if (!flying) StartFlight(*top, reported, cell ? cell->hashCode : 0);
    }
    UpdateStars();
}

void TargetCounter::StartFlight(Platform::SpriteRenderer& layer, Platform::GameObject& reported,
                                int cellHash) {
    Core::LevelManager* level = Core::LevelManager::THIS.get();
    if (!level) return;
    auto* flight = Platform::GameObject::Create("AnimateItems")->AddComponent<AnimateItems>();
    flight->linkObjectHash = cellHash;
    flight->target = true;
    level->animateItems.emplace_back(flight);
    // The flight may outlive the counter, so it holds a weak reference and its landing then does
    // nothing. The counter must be owned by a shared_ptr, or the lock fails and the count never
    // drops.
    std::weak_ptr<TargetCounter> self = weak_from_this();
    flight->InitAnimation(layer.gameObject(), TargetGUI::GetTargetGUIPosition(extraObject),
                          reported.transform().lossyScale(), [self] {
                              if (auto counter = self.lock()) counter->changeCount(-1);
                          });
}

bool TargetCounter::CheckBottom() {
    Level::FieldBoard* board = CurrentField();
    if (!board) return false;
    bool collected = false;
    for (const auto& cell : board->GetBottomRow()) {
        Items::Item* piece = cell ? cell->GetItem() : nullptr;
        // Moving pieces wait for a later call, and pieces already being destroyed must not be
        // collected twice.
        if (!piece || piece->falling || piece->destroying) continue;
        const Platform::Sprite* image = piece->GetSprite();
        if (!image || std::find(extraObjects.begin(), extraObjects.end(), image->name) == extraObjects.end())
            continue;
        // Reported before it is destroyed, because the flight is set up from the piece's image
        // layer and scale. The piece is removed even if the count is already 0 and no flight
        // starts.
        OnCheckTarget(*piece, *piece->gameObject());
        piece->DestroyBehaviour();
        collected = true;
    }
    return collected;
}

bool TargetCounter::ShowsTargetImage(const Platform::SpriteRenderer& layer) const {
    if (!layer.isActiveAndEnabled() || !layer.sprite) return false;
    return std::find(extraObjects.begin(), extraObjects.end(), layer.spriteName()) != extraObjects.end();
}

int TargetCounter::CountCellTargetLayers(Blocks::Square& cell) const {
    int shown = 0;
    auto countOn = [&](Platform::GameObject& object) {
        for (const auto* layer : object.GetComponents<Platform::SpriteRenderer>())
            if (ShowsTargetImage(*layer)) ++shown;
    };
    countOn(*cell.gameObject());
    // The stack may list the cell itself, whose layers were counted just above; without this test
    // they would count twice.
    for (const auto& block : cell.subSquares)
        if (block && block.get() != &cell) countOn(*block->gameObject());
    return shown;
}

int TargetCounter::GetSquareTargetCount(bool subLevel) const {
    // Before the fields are built (the level start window's preview) the level's own count stands.
    if (!AnyBoard()) return count;
    const Level::FieldBoard* current = CurrentField();
    int shown = 0;
    for (auto* marker : Platform::GameObject::FindObjectsOfType<TargetComponent>()) {
        Blocks::ISquareItemCommon* object = marker->GetComponent<Blocks::Square>();
        Level::FieldBoard* field = object ? marker->GetComponent<Blocks::Square>()->field.get() : nullptr;
        if (!object) {
            auto* piece = marker->GetComponent<Items::Item>();
            object = piece;
            field = piece ? piece->field.get() : nullptr;
        }
        // Marked objects without a field are left out, and a sub-level query also drops those on
        // other fields. What is added up is layers, not objects: a block showing two target images
        // adds 2.
        if (!object || !field || (subLevel && field != current)) continue;
        for (const auto& layer : object->GetSpriteRenderers())
            if (layer && ShowsTargetImage(*layer)) ++shown;
    }
    return shown;
}

int TargetCounter::GetSquareSpreadCount(bool subLevel) {
    if (!AnyBoard()) return count;
    Core::LevelManager* level = Core::LevelManager::THIS.get();
    const Level::FieldBoard* current = CurrentField();
    int available = 0;
    int remaining = 0;
    // The level pointer is known to be set here, because AnyBoard returned true.
    for (const auto& board : level->fieldBoards) {
        if (!board) continue;
        const bool counted = !subLevel || board.get() == current;
        for (const auto& cell : board->squaresArray) {
            if (!cell || !cell->IsAvailable()) continue;
            ++available;
            // A bare cell adds 1 and a covered one adds 0, however many target layers it shows: 10
            // available cells with 4 covered leave 6.
            if (counted) remaining += 1 - std::min(1, CountCellTargetLayers(*cell));
        }
    }
    // Covers every field even for a sub-level query, unlike the returned number.
    countALlsquares = available;
    return remaining;
}

int TargetCounter::GetSubLevelSquareSpredCount() {
    return GetSquareSpreadCount(true);
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
