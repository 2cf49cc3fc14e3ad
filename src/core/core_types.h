// The core folder's enumerations (play state, boosts, rewards) and forward declarations.
#pragma once

#include "core/boost_type.h"
#include "core/game_state.h"
#include "core/rewards_type.h"

namespace Brisvale::Scripts::Core {
class CameraHandler;
struct DebugSettings;
class LevelManager;
}  // namespace Brisvale::Scripts::Core
