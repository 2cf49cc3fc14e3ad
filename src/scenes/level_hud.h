// The level screen around the board: moves or time, the score with the star bar, the target panel,
// the sub-level markers, the pause button, the words over the board and the score pop-ups.
#pragma once

#include "core/core_types.h"

namespace Brisvale::Scenes {

// Builds the display (shown with the level root, hidden on the map) and hands its objects to the
// level controller.
void CreateLevelHud(Scripts::Core::LevelManager& levelManager);

}  // namespace Brisvale::Scenes
