// Target logic of levels that spread jelly over the whole board.
#pragma once

#include "targets/target.h"

namespace Brisvale::Scripts::TargetScripts {

class JellyBlock : public Target {
public:
    void InitTarget(Level::LevelData& levelData) override;
};

}  // namespace Brisvale::Scripts::TargetScripts
