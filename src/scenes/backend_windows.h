// The windows the backend drives in both scenes: maintenance and update required.
#pragma once

#include <string>

#include "backend/game_manager.h"
#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Scenes {

// A hidden window over its whole parent with a panel of `panelSize`; `texts` get its two date lines
// (start, end), and its OK button ends the app through `manager`.
Platform::GameObject* CreateServerCheckWindow(Platform::GameObject* parent, std::string name,
                                              Platform::Vector2 panelSize, Scripts::QEL::GameManager& manager,
                                              Scripts::QEL::GameManager::TextPair& texts);
// The update-required window: installed and required version lines, OK opens the store and ends.
Platform::GameObject* CreateVersionCheckWindow(Platform::GameObject* parent, std::string name,
                                               Platform::Vector2 panelSize,
                                               Scripts::QEL::GameManager& manager,
                                               Scripts::QEL::GameManager::TextPair& texts);
// The "game" scene's manager with its maintenance window on `canvas`.
void AddInGameServerCheck(Platform::GameObject* canvas);

}  // namespace Brisvale::Scenes
