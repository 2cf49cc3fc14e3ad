// The scenes built in code: the title screen leads to the game, and a level asked for at launch is
// opened the way a player opens it.
#include "scenes/scenes.h"

#include <gtest/gtest.h>

#include "core/game_loop_check_manager.h"
#include "core/init_script.h"
#include "core/level_manager.h"
#include "gui/menu_reference.h"
#include "level/temp_resources.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "platform/rect_transform.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"

namespace Brisvale::Tests {
namespace {

using Platform::GameObject;
using Platform::SceneManager;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;
using Scripts::GUI::MenuReference;

// Gives each test its own resources and headless driver, with the game's real data files copied in
// rather than invented ones.
class ScenesTest : public ::testing::Test {
protected:
    // The copies are made in the constructor, so they are in place before a test body can load a
    // scene that reads them.
    ScenesTest() {
        for (const char* file : {"Levels/Level_1.json", "Levels/TargetEditorScriptable.json"})
            resources.CopyFromGame(file);
        for (const char* folder : {"Scriptable", "Blocks", "Items", "Localization"})
            resources.CopyFolderFromGame(folder);
    }

    // RegisterAll returns the name of the scene to begin with, which is loaded at once: level 0
    // leads to "main", level 1 to "game". The frames that follow let the new scene start before
    // anything is checked.
    void Open(int level) {
        SceneManager::LoadScene(Scenes::RegisterAll({level}));
        driver.RunFrames(3);
    }

    // Members are built in this order and destroyed in reverse, so the resources exist before the
    // driver and outlive it.
    TempResources resources;
    Platform::HeadlessDriver driver;
};

TEST_F(ScenesTest, TheTitleScreenIsFirstAndItsPlayOpensTheGame) {
    // Open registers the scenes again right after this, so registering twice in one process has to
    // work.
    EXPECT_STREQ(Scenes::RegisterAll({}), "main");
    Open(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");
    // Play must not be found until the terms are accepted; pressing AgreeAll is what makes the
    // second lookup succeed.
    EXPECT_EQ(GameObject::Find("Play"), nullptr);
    GameObject* accept = GameObject::Find("AgreeAll");
    ASSERT_NE(accept, nullptr);
    accept->GetComponent<Platform::Button>()->onClick.Invoke();
    GameObject* play = GameObject::Find("Play");
    ASSERT_NE(play, nullptr);
    play->GetComponent<Platform::Button>()->onClick.Invoke();
    // Offline, the sign-in's account check fails at once and the loading bar's next step moves on.
    driver.RunSeconds(1.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "game");
    ASSERT_TRUE(LevelManager::THIS);
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Map);
    EXPECT_TRUE(LevelManager::THIS->LevelsMap->activeSelf());
    ASSERT_TRUE(Scripts::Core::GameLoopCheckManager::Instance);
    // The check manager has to survive scene changes, so its object must carry the mark that keeps
    // it from being destroyed on a load.
    EXPECT_TRUE(Scripts::Core::GameLoopCheckManager::Instance->gameObject()->dontDestroyOnLoad());
}

TEST_F(ScenesTest, ALevelAskedForAtLaunchStartsAtOnce) {
    EXPECT_STREQ(Scenes::RegisterAll({1}), "game");
    Open(1);
    ASSERT_TRUE(LevelManager::THIS);
    LevelManager& levelManager = *LevelManager::THIS;
    EXPECT_TRUE(levelManager.levelLoaded);
    EXPECT_EQ(levelManager.currentLevel, 1);
    EXPECT_EQ(levelManager.GetLastSubLevel(), 1);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("OpenLevel"), 1);
    // A started level costs one life, and lives are capped at five, so four shows that the launch
    // paid for its level as a press of Play does.
    EXPECT_EQ(Scripts::Core::InitScript::lifes(), 4);
    // The start window stays closed: the level begins without asking the player to confirm it.
    EXPECT_FALSE(MenuReference::THIS->MenuPlay->activeSelf());
}

// The start banner ends in the window controller, and the tutorial check lets play begin.
TEST_F(ScenesTest, TheStartBannerLeadsToPlay) {
    Open(1);
    LevelManager& levelManager = *LevelManager::THIS;
    // The state is moved by hand only if the level is still in PrepareGame. Setting it without the
    // check could throw a level that has already gone further back to the popup.
    if (levelManager.gameStatus() == GameState::PrepareGame)
        levelManager.SetGameStatus(GameState::WaitForPopup);
    // The two waits run in order, so the banner must be seen before play begins. The bound of 600
    // turns a banner that never comes into a failure instead of an endless run.
    EXPECT_TRUE(driver.RunUntil([] { return MenuReference::THIS->PrePlay->activeSelf(); }, 600));
    EXPECT_TRUE(driver.RunUntil([&] { return levelManager.gameStatus() == GameState::Playing; }, 600));
    EXPECT_FALSE(MenuReference::THIS->PrePlay->activeSelf());
}

TEST_F(ScenesTest, TheMapOpensTheStartWindowOfALevel) {
    Open(0);
    // Open(0) has registered the scenes, so "game" can be loaded by name, skipping the consent and
    // Play presses of the title screen.
    SceneManager::LoadScene("game");
    driver.RunFrames(2);
    GameObject* button = GameObject::Find("Level1");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_TRUE(MenuReference::THIS->MenuPlay->activeSelf());
    // Tapping a level loads its data for the window, yet the state stays Map and no board exists;
    // those wait for Play.
    ASSERT_TRUE(LevelManager::THIS->levelData);
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Map);
    EXPECT_TRUE(LevelManager::THIS->fieldBoards.empty());
}

// The comparisons are strict, so parts that only touch do not overlap: with a at x = 0 and 1 wide
// and b at x = 1, the test 1 < 0 + 1 is false.
bool Overlap(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The level window, its pre-play boosts added: the level, its targets, their description, every boost and
// Play each have a place of their own.
TEST_F(ScenesTest, TheStartWindowsPartsDoNotCoverEachOther) {
    Open(0);
    SceneManager::LoadScene("game");
    driver.RunFrames(2);
    GameObject::Find("Level1")->GetComponent<Platform::Button>()->onClick.Invoke();
    driver.RunSeconds(1);
    Platform::Transform* panel = MenuReference::THIS->MenuPlay->transform().Find("Panel");
    ASSERT_NE(panel, nullptr);
    std::vector<GameObject*> parts;
    // Names that are absent or inactive are skipped, because a level need not use all four target
    // places.
    for (const char* name : {"Level", "Description", "Play", "Target1", "Target2", "Target3", "Target4"})
        if (Platform::Transform* part = panel->Find(name); part && part->gameObject()->activeSelf())
            parts.push_back(part->gameObject());
    Platform::Transform* boosts = panel->Find("Boosters");
    ASSERT_NE(boosts, nullptr);
    // The count is fixed so that boosts that were never added fail here, instead of leaving fewer
    // pairs to compare and passing.
    ASSERT_EQ(boosts->childCount(), 4);
    for (int i = 0; i < boosts->childCount(); ++i) parts.push_back(boosts->GetChild(i)->gameObject());
    // The inner loop starts one past the outer, which compares each pair once and keeps a part
    // from being tested against itself.
    for (std::size_t a = 0; a < parts.size(); ++a)
        for (std::size_t b = a + 1; b < parts.size(); ++b)
            EXPECT_FALSE(Overlap(parts[a]->GetComponent<Platform::RectTransform>()->worldRect(),
                                 parts[b]->GetComponent<Platform::RectTransform>()->worldRect()))
                << parts[a]->name() << " and " << parts[b]->name();
}

}  // namespace
}  // namespace Brisvale::Tests
