// The cell template of a field, and the teleport effect its teleport cells carry.
#pragma once

#include "platform/platform_types.h"

namespace Brisvale::Scenes {

// A plain cell: its image and the passability of the EmptySquare kind's block template.
Platform::GameObject* SquareTemplate();
Platform::GameObject* TeleportEffectTemplate();

}  // namespace Brisvale::Scenes
