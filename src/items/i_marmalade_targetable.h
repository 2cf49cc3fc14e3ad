// A board object a marmalade flier can choose: a piece or a cell, with the marker of the flier that chose it.
#pragma once

#include "items/items_types.h"
#include "platform/platform_types.h"

namespace Brisvale::Scripts::Items {

class IMarmaladeTargetable {
public:
    virtual ~IMarmaladeTargetable() = default;
    // The flier object that has claimed this target; null when unclaimed.
    virtual Platform::GameObject* GetMarmaladeTarget() = 0;
    virtual void SetMarmaladeTarget(Platform::GameObject* marker) = 0;
    virtual Platform::GameObject* GetSceneObject() = 0;
    // The piece itself, or the piece in the cell.
    virtual Item* GetItem() = 0;
};

}  // namespace Brisvale::Scripts::Items
