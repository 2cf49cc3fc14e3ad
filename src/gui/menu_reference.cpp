// The window registry: the window objects of the game scene, reached by the rest of the game.
#include "gui/menu_reference.h"

#include <string>

#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::GUI {

void MenuReference::Awake() {
    THIS = this;
}

void MenuReference::OpenWindow(const WindowRef& window, std::string_view name) const {
    if (!window) {
        Platform::Debug::LogError("MenuReference: the window " + std::string(name) +
                                  " is missing from the scene");
        return;
    }
    window->SetActive(true);
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("MenuReference", [] { MenuReference::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::GUI
