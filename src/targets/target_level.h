// A level's target list and the catalogue its entries point into.
#pragma once

#include <memory>
#include <vector>

#include "targets/target_editor_scriptable.h"
#include "targets/target_object.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

struct TargetLevel {
    std::vector<TargetObject> targets;
    std::shared_ptr<const TargetEditorScriptable> catalogue;
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
