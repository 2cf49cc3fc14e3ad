// Target logic of levels that destroy solid blocks.
#pragma once

#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts {

class SolidBlock : public Target {
public:
    void InitTarget(Level::LevelData& levelData) override;
};

}  // namespace Brisvale::Scripts::TargetScripts
