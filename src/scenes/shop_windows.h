// The economy's windows: the gem shop, the life shop, the boost shop and the reward pop-up.
#pragma once

#include "gui/gui_types.h"
#include "platform/platform_types.h"

namespace Brisvale::Scenes {

// The gift cool-downs, counted on the economy's object, show their time on the gift video buttons
// ("Panel/Buttons/Video/Timer" of the life shop, "Panel/Video/Timer" of the gem shop).
void CreateShopWindows(Platform::GameObject* canvas, Scripts::GUI::MenuReference& menus);
// The map's bar: lives with the time to the next one (shown by `lifeClock`), gems, and the ways to the
// life and gem shops.
void CreateEconomyBar(Platform::GameObject* map, Scripts::GUI::LIFESAddCounter& lifeClock);

}  // namespace Brisvale::Scenes
