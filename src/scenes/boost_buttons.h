// The boost buttons: the pre-play row of the level start window and the in-level bar.
#pragma once

#include "core/core_types.h"
#include "platform/platform_types.h"

namespace Brisvale::Scenes {

// "Boosters/Boost1" .. "Boost4" under `panel`.
void AddPrePlayBoosts(Platform::GameObject* panel);
// A canvas under the level's display with one button per in-level boost, registered with the controller.
void CreateInGameBoostBar(Platform::GameObject* level, Scripts::Core::LevelManager& levelManager);

}  // namespace Brisvale::Scenes
