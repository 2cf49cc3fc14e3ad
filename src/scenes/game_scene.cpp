// The scene "game": the level map and level play, with the level controller, the player state, the
// windows and the camera framing of the fields.
#include "scenes/game_scene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "backend/game_manager.h"
#include "backend/qel_manager.h"
#include "core/boost_type.h"
#include "core/camera_handler.h"
#include "core/crossscene_data.h"
#include "core/game_loop_check_manager.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/preference_keys.h"
#include "gui/animation_event_manager.h"
#include "gui/gui_utils.h"
#include "gui/lifes_add_counter.h"
#include "gui/menu_reference.h"
#include "gui/reward_cooldown_counter.h"
#include "gui/sound_base.h"
#include "items/ai.h"
#include "items/destroying_pipeline.h"
#include "level/loading_manager.h"
#include "localization/localization_manager.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/player_prefs.h"
#include "platform/subscription_keeper.h"
#include "platform/text.h"
#include "scenes/backend_windows.h"
#include "scenes/boost_buttons.h"
#include "scenes/field_template.h"
#include "scenes/level_hud.h"
#include "scenes/level_launcher.h"
#include "scenes/level_windows.h"
#include "scenes/shop_windows.h"
#include "scenes/ui_builder.h"
#include "system/object_pooler.h"
#include "system/server_time.h"
#include "tutorial/tutorial_manager.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::Vector2;
using Scripts::Core::BoostType;
using Scripts::Core::LevelManager;
using Scripts::GUI::MenuReference;

namespace {

constexpr int ContinuePrice = 10;    // gems for one continue of a lost level
constexpr int MapLevelButtons = 12;  // the stand-in map offers at most this many levels

// The two launch requests are file-wide state that outlives a scene. The setters below fill them
// ahead of a build, and BuildGameScene hands both to one launcher and empties them, so a request
// serves a single build.
int launchLevel = 0;
std::string launchWindow;

// Fills the window fields of menus, so the order counts: AddPrePlayBoosts looks up "Panel" inside
// MenuPlay, which has to be set by then. BuildGameScene later reads GemsShop and LiveShop from the
// same object.
void CreateWindows(MenuReference& menus) {
    GameObject* canvas = CreateCanvas("CanvasGlobal", 10);
    CreateLevelWindows(canvas, menus);
    AddPrePlayBoosts(menus.MenuPlay->transform().Find("Panel")->gameObject());
    CreateShopWindows(canvas, menus);
    AddInGameServerCheck(canvas);
}

// A stand-in for the level map: one button per level, opening its level start window.
GameObject* CreateLevelsMap(Scripts::GUI::LIFESAddCounter& lifeClock) {
    GameObject* map = CreateCanvas("LevelsMap", 0);
    CreateFullPanel(map, "Background", "ui_panel_dark");
    CreateEconomyBar(map, lifeClock);
    CreateLabel(map, "Title", "Levels", 64, {500, 100}, {0, 360});
    // With 40 levels available 12 buttons are made, with 5 only 5; with 0 the loop does not run
    // and the map has no level buttons.
    const int levels = std::min(Scripts::Level::LoadingManager::GetLastLevelNum(), MapLevelButtons);
    for (int level = 1; level <= levels; ++level) {
        const int column = (level - 1) % 3;
        const int row = (level - 1) / 3;
        // Three columns centred on x = 0, filled row by row downwards: level 5 has column 1 and
        // row 1, so it sits at (0, 50); level 12 has column 2 and row 3, so it sits at (150,
        // -250).
        const Vector2 position{static_cast<float>(column - 1) * 150, 200 - static_cast<float>(row) * 150};
        Platform::Button* button = CreateButton(map, "Level" + std::to_string(level), std::to_string(level),
                                                "ui_level_button", {120, 120}, position);
        // The handler captures level by value, because the loop variable is gone by the time of a
        // click.
        Platform::SubscriptionKeeper::Keep(*button->gameObject(), button->onClick.Subscribe([level] {
            // The instance is looked up at the click rather than captured, so a click while there
            // is none does nothing.
            if (Scripts::Core::InitScript::Instance)
                Scripts::Core::InitScript::Instance->OnLevelClicked(level);
        }));
    }
    return map;
}

// The level root: hidden on the map, shown with the level screen (level_hud); it carries the in-level
// boost buttons.
GameObject* CreateLevelRoot(LevelManager& levelManager) {
    GameObject* level = GameObject::Create("Level");
    CreateInGameBoostBar(level, levelManager);
    return level;
}

}  // namespace

void OpenLevelOnNextBuild(int level) {
    launchLevel = level;
}

// Each call replaces the stored name, so the last one before a build counts. A level and a window
// can both be pending; they then go to the same launcher.
void OpenWindowOnNextBuild(std::string window) {
    launchWindow = std::move(window);
}

// Builds from the services up: localization comes first because the HUD reads its texts while it
// is being built, then the managers, then the level manager with the views that take it or the
// life clock as an argument. Pending launch requests are handled last, when the map and windows
// exist.
void BuildGameScene() {
    GameObject::Create("LocalizationManager")->AddComponent<Scripts::Localization::LocalizationManager>();
    Platform::Engine::Current().GetOrAddSystem<Platform::EventSystem>();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    auto* cameraHandler = camera->AddComponent<Scripts::Core::CameraHandler>();

    GameObject::Create("GameLoopCheckManager")->AddComponent<Scripts::Core::GameLoopCheckManager>();
    GameObject::Create("GameManager")->AddComponent<Scripts::QEL::GameManager>();
    // Set before the component is added, so that its start-up code already finds the address.
    Scripts::System::ServerTime::address = Scripts::QEL::QELManager::ServerTimeUrl();
    GameObject::Create("ServerTime")->AddComponent<Scripts::System::ServerTime>();
    // The backend object survives scene loads, so a later build finds the instance and must not
    // create a second one.
    if (!Scripts::QEL::QELManager::Instance) {
        GameObject* backend = GameObject::Create("QELManager");
        Platform::Object::DontDestroyOnLoad(backend);
        backend->AddComponent<Scripts::QEL::QELManager>();
    }
    GameObject* economy = GameObject::Create("InitScript");
    economy->AddComponent<Scripts::Core::InitScript>();
    auto* lifeClock = economy->AddComponent<Scripts::GUI::LIFESAddCounter>();
    economy->AddComponent<Scripts::GUI::GOLDSAddCounter>();
    economy->AddComponent<Scripts::GUI::HEARTSAddCounter>();
    GameObject::Create("SoundBase")->AddComponent<Scripts::GUI::SoundBase>();
    GameObject::Create("GUIUtils")->AddComponent<Scripts::GUI::GUIUtils>();
    auto* menus = GameObject::Create("MenuReference")->AddComponent<MenuReference>();
    GameObject::Create("ObjectPooler")->AddComponent<Scripts::System::ObjectPooler>();
    GameObject::Create("DestroyingPipeline")->AddComponent<Scripts::Items::DestroyingPipeline>();
    GameObject::Create("AI")->AddComponent<Scripts::Items::AI>();
    GameObject::Create("TutorialManager")->AddComponent<Scripts::Tutorial::TutorialManager>();

    auto* levelManager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levelManager->cameraHandler = cameraHandler;
    // The function itself is stored, not a built field; the level manager can call it whenever it
    // needs a field object.
    levelManager->fieldTemplate = &FieldTemplate;
    levelManager->FailedCost = ContinuePrice;
    // Must come before CreateLevelHud, which hooks the HUD canvas to Level at its end; with Level
    // still empty, the canvas would stay hidden.
    levelManager->Level = CreateLevelRoot(*levelManager);
    CreateLevelHud(*levelManager);
    levelManager->LevelsMap = CreateLevelsMap(*lifeClock);
    levelManager->FieldsParent = GameObject::Create("FieldsParent");
    CreateWindows(*menus);
    // The two counters were added long before their labels existed. The timer texts are part of
    // the shop windows, so this wiring has to follow CreateWindows, and the paths must match the
    // object names used there.
    economy->GetComponent<Scripts::GUI::GOLDSAddCounter>()->textTxt =
        menus->GemsShop->transform().Find("Panel/Video/Timer")->GetComponent<Platform::Text>();
    economy->GetComponent<Scripts::GUI::HEARTSAddCounter>()->textTxt =
        menus->LiveShop->transform().Find("Panel/Buttons/Video/Timer")->GetComponent<Platform::Text>();

    // An explicit request wins over the next-level flag. In that case the flag is not touched and
    // still holds for a later build.
    if (launchLevel > 0 || !launchWindow.empty()) {
        auto* launcher = GameObject::Create("LevelLauncher")->AddComponent<LevelLauncher>();
        launcher->level = launchLevel;
        launcher->window = std::move(launchWindow);
        launchLevel = 0;
        // A moved-from string has no guaranteed content, so it is emptied explicitly; otherwise
        // the next build could see a stale request.
        launchWindow.clear();
    } else if (Scripts::Core::CrosssceneData::openNextLevel) {
        // A won level's window was closed: the map opens the next level's start window.
        Scripts::Core::CrosssceneData::openNextLevel = false;
        auto* opener = GameObject::Create("LevelLauncher")->AddComponent<LevelLauncher>();
        // The stored level is raised to at least 1, so a stored 0 opens level 1.
        opener->level = std::max(1, Scripts::Core::Read(Scripts::Core::PreferenceKeys::OpenLevel));
        // Here the start window is only opened, and starting the level is left to the player. The
        // branch above keeps the launcher's default instead.
        opener->pressPlay = false;
    }
}

}  // namespace Brisvale::Scenes
