// The windows of a level's start and end: the level start window, the start banner, the continue
// offer, the lost and won windows with their banners, and the two pause menus.
#pragma once

#include "gui/gui_types.h"
#include "platform/platform_types.h"

namespace Brisvale::Scenes {

// Builds the windows under `canvas` (hidden) and registers them with `menus`.
void CreateLevelWindows(Platform::GameObject* canvas, Scripts::GUI::MenuReference& menus);

}  // namespace Brisvale::Scenes
