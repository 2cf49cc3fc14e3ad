// Target logic of levels that spread jelly over the whole board.
#include "targets/jelly_block.h"

namespace Brisvale::Scripts::TargetScripts {

void JellyBlock::InitTarget(Level::LevelData& levelData) {
    description = "Spread the jelly everywhere";
    if (subTargetContainers.empty()) return;
    subTargetContainers.front()->count = CountDescribedCells(levelData, Blocks::SquareTypes::JellyBlock);
}

}  // namespace Brisvale::Scripts::TargetScripts
