// What the special kinds share when they go off: sounds, target reports, hits on cells, and marking a
// piece taken by a combination.
#include "items/special_effects.h"

#include <algorithm>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "gui/sound_base.h"
#include "items/item.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "system/object_pooler.h"
#include "targets/target.h"

namespace Brisvale::Scripts::Items::SpecialEffects {

using Blocks::Square;
using Platform::Ref;

// Stateless helpers for blasts: they report cells and pieces to the level's target object, hit
// cells, mark pieces and gather cell lists. Null cells are skipped throughout, so lists may have
// gaps, while CheckItems passes its pieces on unfiltered. No helper calls another, so the caller
// decides whether reporting comes before hitting.
void CheckSquares(std::span<const Ref<Square>> cells) {
    const auto& level = Level::LevelData::THIS;
    if (!level || !level->targetObject) return;
    std::vector<Square*> raw;
    raw.reserve(cells.size());
    for (const auto& cell : cells)
        if (cell) raw.push_back(cell.get());
    level->targetObject->CheckSquares(raw);
}

void CheckItems(std::span<Item* const> items) {
    const auto& level = Level::LevelData::THIS;
    if (level && level->targetObject) level->targetObject->CheckItems(items);
}

bool AnyJelly(std::span<const Ref<Square>> cells) {
    return std::any_of(cells.begin(), cells.end(), [](const Ref<Square>& cell) {
        return cell && cell->type == Blocks::SquareTypes::JellyBlock;
    });
}

void DestroyCells(std::span<const Ref<Square>> cells, Item* by) {
    // Read once before the first hit, so each piece gets the same answer even if a hit deactivates
    // the exploding piece midway. A null piece counts as not existing.
    const bool byExists = by && by->gameObject()->activeInHierarchy();
    for (const auto& cell : cells) {
        if (!cell) continue;
        // A cell with a piece gets no direct block hit from here.
        if (Item* piece = cell->GetItem())
            piece->DestroyItem(true, byExists, by, false);
        else
            cell->DestroyBlock(false);
    }
}

void TakeForCombination(Item* piece) {
    if (!piece) return;
    piece->destroying = true;
    piece->destroySequenceStarted = true;
}

void SpreadJelly(Square* cell) {
    if (cell) cell->SetType(Blocks::SquareTypes::JellyBlock, 1, Blocks::SquareTypes::NONE, 0);
}

Platform::GameObject* PlaceEffect(std::string_view poolName, Platform::Vector3 position, bool show) {
    System::ObjectPooler* pooler = System::ObjectPooler::Instance.get();
    // A missing pooler and an empty pool both end in null, so callers must check the result.
    Platform::GameObject* effect = pooler ? pooler->GetPooledObject(poolName, nullptr, show, false) : nullptr;
    if (effect) effect->transform().SetPosition(position);
    return effect;
}

// The search includes cells appended during this call, so repeats within the added list are
// dropped too: A plus B, null, B, A gives A, B.
void AddDistinct(std::vector<Ref<Square>>& cells, std::span<const Ref<Square>> more) {
    for (const auto& cell : more)
        if (cell && std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
}

}  // namespace Brisvale::Scripts::Items::SpecialEffects
