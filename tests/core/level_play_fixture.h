// A level controller in a small headless game scene, with tiny levels written inline and recording
// stand-ins for the player state, the advertisement manager, the backend and the continue window.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/mediation_ad_mob_manager.h"
#include "backend/qel_manager.h"
#include "core/camera_handler.h"
#include "core/crossscene_data.h"
#include "core/game_state.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/pre_failed.h"
#include "gui/boost_icon.h"
#include "gui/gui_utils.h"
#include "gui/menu_reference.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "level/temp_resources.h"
#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "platform/static_resets.h"
#include "platform/subscription.h"
#include "platform/time.h"
#include "scenes/item_templates.h"
#include "scenes/square_template.h"
#include "system/object_pooler.h"
#include "targets/target_counter.h"
#include "tutorial/tutorial_manager.h"

namespace Brisvale::Tests {

using Platform::GameObject;
using Platform::PlayerPrefs;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;

// What the stand-ins saw, across scene reloads.
struct LevelPlayRecord {
    // Runs parallel to statesWhenAdsTold: one CheckAdsEvents call appends to both, so the same
    // index in each describes the same notification.
    std::vector<GameState> adsStates;
    // The state the controller was in when the ads manager heard of each change.
    std::vector<GameState> statesWhenAdsTold;
    int rates = 0;
    int profiles = 0;
    std::vector<int> gemRewards;
    std::vector<std::string> levelInfoRequests;
    std::vector<std::string> preFailedModes;
    // Shared by RecordingAds, which appends "ads", and by the subscribers that RecordEvents sets
    // up. Because both write to one list, a test can check the order of the ads call relative to a
    // level event.
    std::vector<std::string> events;

    // One record serves the whole process, so it outlives the recording components, which go away
    // with their scene. The fixture constructor empties it, which keeps one test's entries out of
    // the next.
    static LevelPlayRecord& Get() {
        static LevelPlayRecord record;
        return record;
    }
};

// The overrides count or store the call and do not call the base class, so the base behaviour does
// not run in these tests.
class RecordingInitScript : public Scripts::Core::InitScript {
public:
    void ShowRate() override { ++LevelPlayRecord::Get().rates; }
    void ShowProfile() override { ++LevelPlayRecord::Get().profiles; }
    void ShowGemsReward(int amount) override { LevelPlayRecord::Get().gemRewards.push_back(amount); }
};

// BuildLevelPlayScene does not add this component; a test that wants ads records has to create it
// in the scene itself.
class RecordingAds : public Scripts::AdsEvents::MediationAdMobManager {
public:
    // Appends one entry to each of three lists. The parameter is the state being announced, while
    // GetGameStatus is the state the controller holds at that moment; keeping both lets a test
    // tell whether the controller had already switched when it announced the change.
    void CheckAdsEvents(GameState state) override {
        LevelPlayRecord::Get().adsStates.push_back(state);
        LevelPlayRecord::Get().events.push_back("ads");
        LevelPlayRecord::Get().statesWhenAdsTold.push_back(LevelManager::GetGameStatus());
    }
};

class RecordingBackend : public Scripts::QEL::QELManager {
public:
    // The co_return makes this a coroutine that finishes without waiting for anything. The id is
    // taken by value, so the coroutine frame owns it and the caller's string may be gone by then.
    Platform::Routine QEL_UserLevelInfo(std::string your_id) override {
        LevelPlayRecord::Get().levelInfoRequests.push_back(std::move(your_id));
        co_return;
    }
};

class RecordingPreFailed : public Scripts::Core::PreFailed {
public:
    void SetFailed() override { LevelPlayRecord::Get().preFailedModes.push_back("failed"); }
    void SetBombFailed() override { LevelPlayRecord::Get().preFailedModes.push_back("bomb"); }
};

// A field of the game's own cells whose reference point is its own origin.
inline GameObject* TestFieldTemplate() {
    // Each call builds a new, independent field, since the controller is given this function
    // rather than a finished object to copy.
    GameObject* object = GameObject::Create("FieldBoard");
    auto* board = object->AddComponent<Scripts::Level::FieldBoard>();
    board->pivot = GameObject::Create("Pivot", object);
    board->squareTemplate = &Scenes::SquareTemplate;
    return object;
}

// Windows start inactive, so a later activeSelf() of true means that something opened them.
// PlayLevel relies on this when it waits for PrePlay.
inline GameObject* CreateWindow(GameObject* parent, const char* name) {
    GameObject* window = GameObject::Create(name, parent);
    window->SetActive(false);
    return window;
}

// The scene "game" as level play needs it; a plain function, since the scene manager takes one.
inline void BuildLevelPlayScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    auto* cameraHandler = camera->AddComponent<Scripts::Core::CameraHandler>();
    GameObject::Create("InitScript")->AddComponent<RecordingInitScript>();
    GameObject::Create("GUIUtils")->AddComponent<Scripts::GUI::GUIUtils>();
    GameObject::Create("TutorialManager")->AddComponent<Scripts::Tutorial::TutorialManager>();
    GameObject::Create("ObjectPooler")->AddComponent<Scripts::System::ObjectPooler>();

    // The menu references are wired by hand to plain, empty objects. Code that opens a window only
    // switches its object on, and a test reads the result from activeSelf().
    auto* menus = GameObject::Create("MenuReference")->AddComponent<Scripts::GUI::MenuReference>();
    GameObject* canvas = GameObject::Create("CanvasGlobal");
    menus->PrePlay = CreateWindow(canvas, "PrePlay");
    menus->MenuPlay = CreateWindow(canvas, "MenuPlay");
    menus->MenuComplete = CreateWindow(canvas, "MenuComplete");
    menus->MenuFailed = CreateWindow(canvas, "MenuFailed");
    menus->PreFailed = CreateWindow(canvas, "PreFailed");
    menus->PreFailed->AddComponent<RecordingPreFailed>();
    menus->LiveShop = CreateWindow(canvas, "LiveShop");
    menus->PlayPause = CreateWindow(canvas, "PlayPause");
    menus->MenuPause = CreateWindow(canvas, "MenuPause");

    // The references are filled in after AddComponent but before the scene's first frame, in which
    // the controller starts. A reference that its start needs must therefore be set here.
    auto* levelManager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levelManager->cameraHandler = cameraHandler;
    levelManager->fieldTemplate = &TestFieldTemplate;
    levelManager->Level = GameObject::Create("Level");
    levelManager->LevelsMap = GameObject::Create("LevelsMap");
    levelManager->FieldsParent = GameObject::Create("FieldsParent");
    // A child of Level with its own inactive flag, so switching Level on does not by itself show
    // the word.
    levelManager->FailedWord = GameObject::Create("FailedWord", levelManager->Level.get());
    levelManager->FailedWord->SetActive(false);
    GameObject* boosts = GameObject::Create("InGameBoosts", levelManager->Level.get());
    // Creates one icon for each boost type in the list and sets its type before registering it
    // with the controller.
    for (auto type : {Scripts::Core::BoostType::ExtraMoves, Scripts::Core::BoostType::ExtraTime,
                      Scripts::Core::BoostType::Bomb, Scripts::Core::BoostType::ExplodeArea}) {
        auto* icon = GameObject::Create("Boost", boosts)->AddComponent<Scripts::GUI::BoostIcon>();
        icon->type = type;
        levelManager->InGameBoosts.emplace_back(icon);
    }
}

struct TinyLevelShape {
    std::string limitType = "MOVES";
    int limit = 20;
    int fields = 1;  // copies of one 3 x 3 field, one per sub-level
    // CollectItems: 10 pieces, reached for a sub-level only with the level. Stars: 1 star, never holding
    // a sub-level back.
    std::string target = "CollectItems";
    bool notFinishUntilMoveOut = false;
};

// Assembles the level JSON by hand. The target name is written both as the level's target and as
// the type of its single targets entry, so it must be a name that TinyCatalogue lists.
inline std::string TinyLevel(const TinyLevelShape& shape = {}) {
    const std::string field = R"({"maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"]})";
    std::string fieldList = field;
    // Starts at 1 because fieldList already holds one field: fields = 3 appends two copies, and 0
    // or less still yields one field.
    for (int i = 1; i < shape.fields; ++i) fieldList += ", " + field;
    // The same count goes into targets and subTargets: 10 for CollectItems and 1 for any other
    // target name.
    const bool collect = shape.target == "CollectItems";
    return R"({"version": 1, "limitType": ")" + shape.limitType + R"(", "limit": )" +
           std::to_string(shape.limit) + R"(, "stars": [100, 200, 300], "target": ")" + shape.target +
           R"(", "targets": [{"type": ")" + shape.target + R"(", "count": )" + (collect ? "10" : "1") +
           R"(, "notFinishUntilMoveOut": )" + (shape.notFinishUntilMoveOut ? "true" : "false") +
           R"(}], "subTargets": [{"template": "Item", "count": )" + (collect ? "10" : "1") +
           R"(}], "fields": [)" + fieldList + "]}";
}

// The target names here are what TinyLevelShape::target refers to. CanSwithSublevel is the setting
// in which the two targets differ on sub-levels: true for Stars, false for CollectItems.
constexpr const char* TinyCatalogue = R"({"version": 1, "targets": [
    {"name": "Stars", "collectAction": "Destroy", "setCount": "Manually", "CanSwithSublevel": true,
     "description": {"text": "Reach the star score", "index": 500},
     "failed": {"text": "Not enough points", "index": 501}, "defaultSprites": ["Star"], "templates": []},
    {"name": "CollectItems", "collectAction": "Destroy", "setCount": "Manually", "CanSwithSublevel": false,
     "description": {"text": "Collect the pieces", "index": 502},
     "failed": {"text": "Some pieces were not collected", "index": 503},
     "defaultSprites": ["Item_0"], "templates": ["Item"]}]})";

// The key bindings are written whatever the flags say; only enableHotkeys decides whether they are
// meant to act. With no arguments, hotkeys and automatic play are off and the test level is 0.
inline std::string DebugSettingsJson(bool hotkeys = false, bool automaticPlay = false, int testLevel = 0) {
    return std::string(R"({"version": 1, "AI": )") + (automaticPlay ? "true" : "false") +
           R"(, "testLevel": )" + std::to_string(testLevel) + R"(, "enableHotkeys": )" +
           (hotkeys ? "true" : "false") +
           R"(, "Win": "W", "Lose": "L", "Restart": "R", "SubSwitch": "S", "Back": "Escape", "Regen": "G"})";
}

class LevelPlayFixture : public ::testing::Test {
protected:
    // Prepares files, statics and the scene builder but loads no scene. A test can therefore still
    // overwrite a level file or set a preference before it calls OpenScene, as long as it does so
    // in that order.
    LevelPlayFixture() {
        // A fixed seed gives each test the same random sequence, so its outcome does not depend on
        // which tests ran before it.
        Platform::Random::InitState(7);
        resources.Write("Levels/TargetEditorScriptable.json", TinyCatalogue);
        resources.Write("Levels/Level_1.json", TinyLevel());
        resources.Write("Scriptable/DebugSettings.json", DebugSettingsJson());
        resources.Write("Scriptable/WinReward.json", R"({"version": 1, "amount": 3})");
        // The fields are the game's own: its cells, piece templates, combination patterns and pools.
        resources.CopyFolderFromGame("Blocks");
        resources.CopyFolderFromGame("Items");
        resources.CopyFromGame("Scriptable/PoolSettings.json");
        Scenes::RegisterItemTemplates();
        LevelPlayRecord::Get() = {};
        Platform::StaticResets::ResetAll();
        Platform::SceneManager::RegisterScene("game", &BuildLevelPlayScene);
    }

    // Records the named events in LevelPlayRecord::events.
    void RecordEvents() {
        const std::vector<std::pair<Scripts::Core::GameStateEvents*, const char*>> named = {
            {&LevelManager::OnMapState, "OnMapState"},
            {&LevelManager::OnEnterGame, "OnEnterGame"},
            {&LevelManager::OnLevelLoaded, "OnLevelLoaded"},
            {&LevelManager::OnWaitForTutorial, "OnWaitForTutorial"},
            {&LevelManager::OnMenuPlay, "OnMenuPlay"},
            {&LevelManager::OnSublevelChanged, "OnSublevelChanged"},
            {&LevelManager::OnMenuComplete, "OnMenuComplete"},
            {&LevelManager::OnStartPlay, "OnStartPlay"},
            {&LevelManager::OnWin, "OnWin"},
            {&LevelManager::OnLose, "OnLose"}};
        // The lambda owns a copy of its name, as the table is local and gone once this method
        // returns. Calling RecordEvents twice without StopRecording in between would record each
        // event twice.
        for (const auto& [event, name] : named)
            recording.push_back(event->Subscribe(
                [name = std::string(name)] { LevelPlayRecord::Get().events.push_back(name); }));
    }

    // Dropping the subscriptions ends the recording; the entries already in
    // LevelPlayRecord::events stay for the test to read.
    void StopRecording() { recording.clear(); }

    std::vector<Platform::Subscription> recording;

    // Loads the scene and runs its first frame, in which the controller starts and enters Map.
    LevelManager& OpenScene() {
        Platform::SceneManager::LoadScene("game");
        driver.RunFrame();
        driver.RunFrame();
        // The reference belongs to the scene just loaded. After a reload it no longer refers to
        // the live controller, so fetch it again through Controller() or LevelManager::THIS.
        return Controller();
    }

    static LevelManager& Controller() {
        EXPECT_TRUE(LevelManager::THIS);
        return *LevelManager::THIS;
    }

    // Starts level `level` as Play in its start window does; the fields are built but not yet filled.
    void StartLevel(int level) {
        // StartGame takes no level number, so the choice travels through the OpenLevel preference,
        // which has to be written first.
        PlayerPrefs::SetInt("OpenLevel", level);
        Scripts::GUI::GUIUtils::THIS->StartGame();
    }

    // What the board does when a field has removed its opening matches.
    static void FieldReady() { Controller().SetGameStatus(GameState::WaitForPopup); }

    // From the start of the level to Playing: the camera move, the start banner and the tutorial check.
    void PlayLevel(int level = 1) {
        // Runs the steps in the order the controller expects: start the level, report the field
        // ready, wait for the start banner, close it, then enter Tutorial. A failed ASSERT here
        // leaves only this helper; the calling test carries on unless it checks for fatal
        // failures.
        StartLevel(level);
        FieldReady();
        // The 600 frames are an upper limit, not a fixed wait: RunUntil ends as soon as the banner
        // shows.
        ASSERT_TRUE(
            driver.RunUntil([] { return Scripts::GUI::MenuReference::THIS->PrePlay->activeSelf(); }, 600));
        Scripts::GUI::MenuReference::THIS->PrePlay->SetActive(false);
        // No frame runs between this call and the check below, so the move from Tutorial to
        // Playing has to happen inside SetGameStatus.
        Controller().SetGameStatus(GameState::Tutorial);
        ASSERT_EQ(Controller().gameStatus(), GameState::Playing);
    }

    // Needs a loaded level. at() throws when there are no counters, where operator[] would be
    // undefined behaviour.
    static Scripts::TargetScripts::TargetSystem::TargetCounter& Counter() {
        return *Controller().levelData->TargetCounters.at(0);
    }

    // Searches the scene instead of reading the controller's fieldBoards, so a field that has left
    // that list but still exists is counted too.
    static int FieldObjects() {
        return static_cast<int>(GameObject::FindObjectsOfType<Scripts::Level::FieldBoard>(true).size());
    }

    // Members are destroyed in reverse order, so the driver goes first and the files it may use go
    // after it.
    TempResources resources;
    Platform::HeadlessDriver driver;
};

}  // namespace Brisvale::Tests
