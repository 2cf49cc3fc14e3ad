// The ingredient: no match or blast destroys it on its way; it is collected at the end of its fall.
#pragma once

#include "items/item_simple.h"

namespace Brisvale::Scripts::Items {

class ItemIngredient : public ItemSimple {
public:
    void Check(Item* item1, Item* item2) override;
    void Destroy(Item* item1, Item* item2) override;
    // Every bring-down counter looks at the bottom row.
    void OnStopFall() override;

protected:
    void OnEnable() override;
};

}  // namespace Brisvale::Scripts::Items
