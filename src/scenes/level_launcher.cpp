// Opens one level as soon as the game scene has started, the way a player does.
#include "scenes/level_launcher.h"

#include <string>

#include "core/init_script.h"
#include "gui/animation_event_manager.h"
#include "gui/boost_shop.h"
#include "gui/menu_reference.h"
#include "gui/shop_catalogue.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"

namespace Brisvale::Scenes {

using Scripts::Core::InitScript;
using Scripts::GUI::MenuReference;

// Created after the level controller, so the controller has started (and entered Map) by now.
void LevelLauncher::Start() {
    // This runs ahead of the checks so that the launcher works once: the error return, the window
    // path and the level path all leave its object marked for destruction.
    Platform::Object::Destroy(gameObject());
    if (!InitScript::Instance || !MenuReference::THIS) {
        Platform::Debug::LogError(
            "LevelLauncher: the game scene lacks the player state or the windows to open level " +
            std::to_string(level));
        return;
    }
    if (!window.empty()) {
        ShowWindow();
        return;
    }
    // From here on the local `window` hides the member of the same name, which is known to be
    // empty at this point. Play is pressed only if the start window really ended up active and
    // carries a controller.
    InitScript::Instance->OpenMenuPlay(level);
    const auto& window = MenuReference::THIS->MenuPlay;
    if (!pressPlay || !window || !window->activeSelf()) return;
    if (auto* controller = window->GetComponent<Scripts::GUI::AnimationEventManager>()) controller->Play();
}

void LevelLauncher::ShowWindow() {
    MenuReference& menus = *MenuReference::THIS;
    if (window == "MenuPlay") {
        // The `level` field is not used on this path; the start window is opened for level 1.
        InitScript::Instance->OpenMenuPlay(1);
    } else if (window == "BoostShop") {
        auto* shop = menus.BoostShop ? menus.BoostShop->GetComponent<Scripts::GUI::BoostShop>() : nullptr;
        const auto* product =
            Scripts::GUI::ShopCatalogue::Get().BoostProductOf(Scripts::Core::BoostType::Bomb);
        // Bomb serves as the sample product, and the shop stays closed when the catalogue has no
        // product for it.
        if (shop && product) shop->SetBoost(*product, nullptr);
    } else if (window != "Map") {
        // "Map" opens nothing. Of the names left, "GemsShop" selects its own window and any other
        // selects LiveShop, while the name is passed on as it was given.
        menus.OpenWindow(window == "GemsShop" ? menus.GemsShop : menus.LiveShop, window);
    }
}

}  // namespace Brisvale::Scenes
