// A wait object that is done at once; the pipeline's "after" wait of a swap's matches.
#include "system/wait_for_sec_custom.h"

namespace Brisvale::Scripts::System {

bool WaitForSecCustom::IsDone() {
    return true;
}

std::unique_ptr<Platform::WaitCondition> WaitForSecCustom::Make() {
    return std::make_unique<WaitForSecCustom>();
}

}  // namespace Brisvale::Scripts::System
