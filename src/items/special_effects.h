// What the special kinds share when they go off: sounds, target reports, hits on cells, and marking a
// piece taken by a combination.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "blocks/blocks_types.h"
#include "items/items_types.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Items {

namespace SpecialEffects {

// The level's target object looks at the cells or pieces; nothing without a level.
void CheckSquares(std::span<const Platform::Ref<Blocks::Square>> cells);
void CheckItems(std::span<Item* const> items);
// True when any of the cells is a jelly cell.
bool AnyJelly(std::span<const Platform::Ref<Blocks::Square>> cells);
// Destroys the piece of every cell with `by` as the exploding piece, and hits each cell without one.
void DestroyCells(std::span<const Platform::Ref<Blocks::Square>> cells, Item* by);
// The piece is taken by a running combination: destroying, and its destroy sequence counts as started so
// a later request (or the turn loop's stuck-piece retry) never sets its own effect off on top.
void TakeForCombination(Item* piece);
// The cell becomes a jelly cell (one layer), unless it is one already.
void SpreadJelly(Blocks::Square* cell);
// Places a pooled effect at a position, shown unless `show` is false (for an effect handed something
// before it starts); null when the pool has none.
Platform::GameObject* PlaceEffect(std::string_view poolName, Platform::Vector3 position, bool show = true);
// Appends the cells of `more` that `cells` does not hold yet.
void AddDistinct(std::vector<Platform::Ref<Blocks::Square>>& cells,
                 std::span<const Platform::Ref<Blocks::Square>> more);

}  // namespace SpecialEffects

}  // namespace Brisvale::Scripts::Items
