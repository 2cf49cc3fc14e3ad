// An authored sub-target of a level.
#include "targets/sub_target_container.h"

#include <algorithm>

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

// Builds a sub-target, lowers or raises its count with a floor of zero, and copies it through its
// own constructor.
SubTargetContainer::SubTargetContainer(std::string targetTemplate, int count, std::string extraObject)
    : targetTemplate(std::move(targetTemplate)),
      count(count),
      preCount(count),
      extraObject(std::move(extraObject)) {}

void SubTargetContainer::changeCount(int i) {
    count = std::max(0, count + i);
    preCount = count;
}

std::shared_ptr<SubTargetContainer> SubTargetContainer::DeepCopy() const {
    // Passes the current count, so a sub-target lowered from 5 to 3 gives a copy starting at 3.
    return std::make_shared<SubTargetContainer>(targetTemplate, count, extraObject);
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
