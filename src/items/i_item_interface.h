// The operations every piece kind supplies: its own part of destruction and its template flags.
#pragma once

#include "items/items_types.h"
#include "platform/platform_types.h"

namespace Brisvale::Scripts::Items {

// A piece's kind answers through the first IItemInterface component on its object
// (Item::GetTopItemInterface). Implementations that call the engine's Object::Destroy inside a kind
// must qualify it: this Destroy hides it.
class IItemInterface {
public:
    virtual ~IItemInterface() = default;
    // item1 is the piece itself; item2 the piece it was swapped with, or null.
    virtual void Destroy(Item* item1, Item* item2) = 0;
    virtual Platform::GameObject* GetSceneObject() = 0;
    virtual bool IsCombinable() = 0;
    virtual bool IsExplodable() = 0;
    virtual void SetExplodable(bool setExplodable) = 0;
    virtual bool IsStaticOnStart() = 0;
    virtual void SetOrder(int order) = 0;
    virtual Item* GetParentItem() = 0;
};

}  // namespace Brisvale::Scripts::Items
