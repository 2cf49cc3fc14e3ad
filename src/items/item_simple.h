// The plain coloured piece.
#pragma once

#include "items/i_item_interface.h"
#include "items/item.h"

namespace Brisvale::Scripts::Items {

// Gives a piece its default behaviour behind IItemInterface, which special pieces override where
// they differ. Check settles a swap, Destroy removes the piece, and the flags here answer whether
// a blast or the start of play affects it.
class ItemSimple : public Item, public IItemInterface {
public:
    bool ActivateByExplosion = true;
    // Static only before play starts.
    bool StaticOnStart = false;

    void Check(Item* item1, Item* item2) override;

    void Destroy(Item* item1, Item* item2) override;
    Platform::GameObject* GetSceneObject() override;
    bool IsCombinable() override;
    bool IsExplodable() override;
    void SetExplodable(bool setExplodable) override;
    bool IsStaticOnStart() override;
    void SetOrder(int order) override;
    Item* GetParentItem() override;
};

}  // namespace Brisvale::Scripts::Items
