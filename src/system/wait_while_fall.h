// Waits while any piece that was on the current field when the wait began is still falling.
#pragma once

#include "platform/ref.h"
#include "platform/wait_condition.h"

#include <vector>

namespace Brisvale::Scripts::Items {
class Item;
}

namespace Brisvale::Scripts::System {

class WaitWhileFall : public Platform::WaitCondition {
public:
    // The flag has no effect.
    explicit WaitWhileFall(bool generateNewItems);
    bool IsDone() override;

private:
    std::vector<Platform::Ref<Items::Item>> items;
};

}  // namespace Brisvale::Scripts::System
