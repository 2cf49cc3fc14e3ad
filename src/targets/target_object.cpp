// One target of a level's target list.
#include "targets/target_object.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

std::shared_ptr<const TargetContainer> TargetObject::TargetType::GetTarget() const {
    if (!catalogue || type < 0 || type >= static_cast<int>(catalogue->targets.size())) return nullptr;
    return catalogue->targets[type];
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
