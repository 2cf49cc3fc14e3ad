// The marmalade: destroyed, it launches its fliers, which pick targets by the level's goal and hit them.
#pragma once

#include <vector>

#include "items/item_simple.h"
#include "items/items_types.h"

namespace Brisvale::Scripts::Items {

class ItemMarmalade : public ItemSimple {
public:
    // Destroyed without launching (the double multicolour's sweep).
    bool noMarmaladeLaunch = false;
    Platform::Ref<ItemMarmalade> secondItem;
    std::vector<Platform::Ref<MarmaladeFly>> marmalades;  // child objects
    bool destroyStarted = false;                          // the fliers have been launched

    void InitItem() override;
    void Check(Item* item1, Item* item2) override;
    void Destroy(Item* item1, Item* item2) override;
    // Launches secondItem first (and so on down its chain), then this one with item2's kind.
    void DestroySecond(Item* item1, Item* item2);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Platform::Routine CreateMarmaladeWithType(ItemsTypes kind);
};

}  // namespace Brisvale::Scripts::Items
