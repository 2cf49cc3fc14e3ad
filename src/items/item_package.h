// The package: blasts the 3 x 3 block around itself, and the swap of two packages.
#pragma once

#include "items/item_simple.h"

namespace Brisvale::Scripts::Items {

class ItemPackage : public ItemSimple {
public:
    void Check(Item* item1, Item* item2) override;
    void Destroy(Item* item1, Item* item2) override;

protected:
    // Taken from the pool, it starts its idle animation.
    void OnEnable() override;
};

}  // namespace Brisvale::Scripts::Items
