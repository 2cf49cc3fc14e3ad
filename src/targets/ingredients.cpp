// Target logic of levels that bring ingredients down.
#include "targets/ingredients.h"

#include "level/level_data.h"

namespace Brisvale::Scripts::TargetScripts {

void Ingredients::InitTarget(Level::LevelData& levelData) {
    amount = destAmount = SumSubTargets();
    fulledCountPerLevel.assign(levelData.fields.size(), 0);
}

}  // namespace Brisvale::Scripts::TargetScripts
