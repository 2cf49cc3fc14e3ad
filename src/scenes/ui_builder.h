// Builders of the interface pieces the scenes are made of: canvases, panels, labels and buttons.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Scenes {

// An overlay canvas drawn above those of lower order.
Platform::GameObject* CreateCanvas(std::string name, int sortingOrder);
// A rectangle stretched over its parent.
Platform::GameObject* CreateFullPanel(Platform::GameObject* parent, std::string name,
                                      std::string_view sprite);
// A rectangle of `size` canvas units centred `position` units from the parent's centre.
Platform::GameObject* CreatePanel(Platform::GameObject* parent, std::string name, std::string_view sprite,
                                  Platform::Vector2 size, Platform::Vector2 position);
Platform::Text* CreateLabel(Platform::GameObject* parent, std::string name, std::string text, int fontSize,
                            Platform::Vector2 size, Platform::Vector2 position);
// A display text in `color` that the game keeps up to date by its object's name (a counter).
Platform::Text* CreateCounter(Platform::GameObject* parent, std::string name, int fontSize,
                              Platform::Vector2 size, Platform::Vector2 position, Platform::Color color);
Platform::Button* CreateButton(Platform::GameObject* parent, std::string name, std::string label,
                               std::string_view sprite, Platform::Vector2 size, Platform::Vector2 position);
// A window: hidden from the start (its components first run when it opens), with the window controller
// every window carries, a panel of `panelSize` and a title at its top. The panel is the window's child
// "Panel".
Platform::GameObject* CreateWindow(Platform::GameObject* canvas, std::string name, std::string title,
                                   Platform::Vector2 panelSize = {460, 420});

}  // namespace Brisvale::Scenes
