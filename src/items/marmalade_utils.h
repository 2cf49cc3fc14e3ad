// The candidates a marmalade flier may choose: a piece or a cell, and the filter every search applies.
#pragma once

#include <vector>

#include "blocks/blocks_types.h"
#include "items/items_types.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::Items {

// Exactly one of the two is set.
struct MarmaladeCandidate {
    Platform::Ref<Item> item;
    Platform::Ref<Blocks::Square> cell;

    IMarmaladeTargetable* Targetable() const;
    // The piece itself, or the cell's piece.
    Item* GetItem() const;
    Platform::GameObject* GetSceneObject() const;
    explicit operator bool() const { return item || cell; }
};

namespace MarmaladeUtils {

// Keeps the candidates that still exist, are unclaimed or claimed by `flier`, are not the marmalade's own
// piece, and whose piece is not being destroyed.
std::vector<MarmaladeCandidate> MarmaladeCondition(const std::vector<MarmaladeCandidate>& seq,
                                                   const Platform::GameObject* flier, const Item* item);

}  // namespace MarmaladeUtils

}  // namespace Brisvale::Scripts::Items
