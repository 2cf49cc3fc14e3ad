// The scene "main": the title screen, whose Play opens the game.
#include "scenes/main_scene.h"

#include "core/game_loop_check_manager.h"
#include "localization/localization_manager.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/ui_builder.h"

namespace Brisvale::Scenes {

using Platform::GameObject;

void BuildMainScene() {
    using Scripts::Localization::LocalizationManager;
    GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    Platform::Engine::Current().GetOrAddSystem<Platform::EventSystem>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    GameObject::Create("GameLoopCheckManager")->AddComponent<Scripts::Core::GameLoopCheckManager>();

    GameObject* canvas = CreateCanvas("Canvas", 0);
    CreateFullPanel(canvas, "Background", "ui_panel_dark");
    Platform::Text* title = CreateLabel(canvas, "Title", "Brisvale", 96, {520, 160}, {0, 180});
    title->bold = true;
    Platform::Button* play = CreateButton(canvas, "Play", LocalizationManager::GetText(611, "Play"),
                                          "ui_button_green", {260, 110}, {0, -120});
    Platform::SubscriptionKeeper::Keep(
        *play->gameObject(), play->onClick.Subscribe([] { Platform::SceneManager::LoadScene("game"); }));
}

}  // namespace Brisvale::Scenes
