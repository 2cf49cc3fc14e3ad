// The spiral piece: removed like a plain piece, never combined, and hit through its neighbours' cells.
#pragma once

#include "items/item_simple.h"

namespace Brisvale::Scripts::Items {

class ItemSpiral : public ItemSimple {
public:
    void Check(Item* item1, Item* item2) override;
    // Removes the piece; its cell's block is not hit.
    void Destroy(Item* item1, Item* item2) override;
};

}  // namespace Brisvale::Scripts::Items
