// Waits while any piece that was on the current field when the wait began is still falling.
#pragma once

#include <vector>

#include "items/items_types.h"
#include "platform/ref.h"
#include "platform/wait_condition.h"

namespace Brisvale::Scripts::System {

class WaitWhileFall : public Platform::WaitCondition {
public:
    // Waits on the pieces given (the board's pieces when the wait starts): a piece made later is not
    // waited for.
    explicit WaitWhileFall(std::vector<Platform::Ref<Items::Item>> pieces);
    // The list's storage goes to the spare lists, for the next wait.
    ~WaitWhileFall() override;
    WaitWhileFall(const WaitWhileFall&) = delete;
    WaitWhileFall& operator=(const WaitWhileFall&) = delete;
    bool IsDone() override;

private:
    std::vector<Platform::Ref<Items::Item>> items;
};

}  // namespace Brisvale::Scripts::System
