// A wait object that is done at once; the pipeline's "after" wait of a swap's matches.
#pragma once

#include <memory>

#include "platform/wait_condition.h"

namespace Brisvale::Scripts::System {

class WaitForSecCustom : public Platform::WaitCondition {
public:
    bool IsDone() override;

    // For Delays: a fresh instance each time.
    static std::unique_ptr<Platform::WaitCondition> Make();
};

}  // namespace Brisvale::Scripts::System
