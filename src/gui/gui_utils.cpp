// Starts a level from the level start window.
#include "gui/gui_utils.h"

#include "core/init_script.h"
#include "core/level_manager.h"
#include "gui/menu_reference.h"
#include "platform/debug_log.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::GUI {

using Core::GameState;
using Core::InitScript;
using Core::LevelManager;

// The first instance to wake becomes THIS; a later one leaves it alone but still loads its own
// debug settings.
void GUIUtils::Awake() {
    if (!THIS) THIS = this;
    debugSettings = Core::DebugSettings::Load();
}

void GUIUtils::StartGame() {
    if (!LevelManager::THIS || !InitScript::Instance) {
        Platform::Debug::LogError("GUIUtils: no level controller or player state to start a level with");
        return;
    }
    // Automatic play skips this test, so it can start a level with no lives left.
    if (InitScript::lifes() <= 0 && !debugSettings.AI) {
        BuyLifeShop();
        return;
    }
    // The status changes before levelLoaded is read: the life is spent only if the flag is set
    // after the switch to PrepareGame.
    LevelManager::THIS->SetGameStatus(GameState::PrepareGame);
    if (LevelManager::THIS->levelLoaded) InitScript::Instance->SpendLife(1);
}

void GUIUtils::BuyLifeShop() {
    // The shop opens only below the cap: with 5 of 5 lives the call does nothing.
    if (InitScript::lifes() < InitScript::Instance->CapOfLife && MenuReference::THIS)
        MenuReference::THIS->OpenWindow(MenuReference::THIS->LiveShop, "LiveShop");
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("GUIUtils", [] { GUIUtils::THIS = {}; });

}  // namespace

}  // namespace Brisvale::Scripts::GUI
