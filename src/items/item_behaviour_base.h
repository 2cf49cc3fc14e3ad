// The base of every piece component: destruction after a pending kind change, and the return to the pool.
#pragma once

#include "items/items_types.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Items {

class ItemBehaviourBase : public Platform::Component {
public:
    // Pieces destroyed during end-of-level bonuses with a pending special, counted over the whole run
    // of the program; from the fifth on the special is dropped.
    static inline int finishBonusCounter = 0;

    // Starts the destroy-with-delay routine for the Item on this object when it is active.
    void DestroyBehaviour();

protected:
    Platform::Routine DestroyWithDelay(Platform::Ref<Item> item);
};

}  // namespace Brisvale::Scripts::Items
