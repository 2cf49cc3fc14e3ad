// The optional waits of a destroying-pipeline bunch: before it, around every piece, and after it.
#pragma once

#include <memory>

#include "platform/wait_condition.h"

namespace Brisvale::Scripts::Items {

struct Delays {
    // Makes a fresh wait object each time one is waited on.
    using WaitFactory = std::unique_ptr<Platform::WaitCondition> (*)();

    WaitFactory before = nullptr;
    WaitFactory beforeevery = nullptr;
    WaitFactory afterevery = nullptr;
    WaitFactory after = nullptr;
};

}  // namespace Brisvale::Scripts::Items
