// Target logic of levels that destroy solid blocks.
#include "targets/solid_block.h"

namespace Brisvale::Scripts::TargetScripts {

void SolidBlock::InitTarget(Level::LevelData& levelData) {
    if (subTargetContainers.empty()) return;
    subTargetContainers.front()->count = CountDescribedCells(levelData, Blocks::SquareTypes::SolidBlock);
}

}  // namespace Brisvale::Scripts::TargetScripts
