// Target logic of levels that bring ingredients down, counted per sub-level field.
#pragma once

#include <vector>

#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts {

class Ingredients : public Target {
public:
    // Ingredients collected on each field, one entry per sub-level.
    std::vector<int> fulledCountPerLevel;

    void InitTarget(Level::LevelData& levelData) override;
};

}  // namespace Brisvale::Scripts::TargetScripts
