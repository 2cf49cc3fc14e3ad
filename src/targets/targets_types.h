// How targets count and forward declarations of the targets folder's types.
#pragma once

#include "targets/collecting_types.h"

namespace Brisvale::Scripts::TargetScripts {
class AnimateItems;
class Target;
class TargetComponent;
class TargetGUI;
}  // namespace Brisvale::Scripts::TargetScripts

namespace Brisvale::Scripts::TargetScripts::TargetSystem {
class TargetCounter;
}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
