// Target logic of levels that collect pieces: the amount is the sum of the sub-targets.
#pragma once

#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts {

class CollectItems : public Target {
public:
    void InitTarget(Level::LevelData& levelData) override;
};

}  // namespace Brisvale::Scripts::TargetScripts
