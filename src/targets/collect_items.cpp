// Target logic of levels that collect pieces.
#include "targets/collect_items.h"

namespace Brisvale::Scripts::TargetScripts {

void CollectItems::InitTarget(Level::LevelData&) {
    amount = SumSubTargets();
}

}  // namespace Brisvale::Scripts::TargetScripts
