// Waits while pieces of the current field are being destroyed; after 1 s the stuck ones are destroyed
// again on every test.
#pragma once

#include <vector>

#include "items/items_types.h"
#include "platform/ref.h"
#include "platform/wait_condition.h"

namespace Brisvale::Scripts::System {

class WaitWhileDestroying : public Platform::WaitCondition {
public:
    static constexpr float forceAfterSeconds = 1;

    // Waits on the pieces given (the board's pieces when the wait starts).
    explicit WaitWhileDestroying(std::vector<Platform::Ref<Items::Item>> pieces);
    // The list's storage goes to the spare lists, for the next wait.
    ~WaitWhileDestroying() override;
    WaitWhileDestroying(const WaitWhileDestroying&) = delete;
    WaitWhileDestroying& operator=(const WaitWhileDestroying&) = delete;
    bool IsDone() override;

private:
    float startTime = 0;  // game time at creation, seconds
    std::vector<Platform::Ref<Items::Item>> items;
};

}  // namespace Brisvale::Scripts::System
