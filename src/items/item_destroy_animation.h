// The package's blast: a pause, the 3 x 3 hit, the fade and the return to the pool.
#pragma once

#include "items/items_types.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace Brisvale::Scripts::Items {

class ItemDestroyAnimation : public Platform::Component {
public:
    Platform::Ref<Item> item;  // the package, found when the component starts
    bool started = false;      // a blast is running

    // Starts the blast once; ignored while one runs.
    void DestroyPackage(Item* item1);

protected:
    void Start() override;
    void OnDisable() override;

private:
    Platform::Routine Blast(Platform::Ref<Item> item1);
};

}  // namespace Brisvale::Scripts::Items
