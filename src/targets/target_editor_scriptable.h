// The target catalogue: every target kind a level may name ("Levels/TargetEditorScriptable").
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "targets/target_container.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

struct TargetEditorScriptable {
    std::vector<std::shared_ptr<const TargetContainer>> targets;

    // The index of the entry named `name`, or -1.
    int IndexOf(std::string_view name) const {
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (targets[i]->name == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
