// A level restart: the scene reloads and the level start window of the same level opens again.
#include "core/restart_level.h"

#include "core/level_play_fixture.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::RestartLevel;
using Scripts::GUI::MenuReference;

class RestartLevelTest : public LevelPlayFixture {};

TEST_F(RestartLevelTest, ReopensTheStartWindowOfTheSameLevel) {
    struct Case {
        const char* name;
        const char* mission;
        const char* levelFile;
    };
    // The mission name is a prefix of the level folder: "Hard" with level 2 gives
    // HardLevels/Level_2.json, and an empty mission gives Levels/Level_2.json.
    const Case cases[] = {{"main level", "", "Levels/Level_2.json"},
                          {"mission level", "Hard", "HardLevels/Level_2.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 17 differs from TinyLevel's default of 20, so finding 17 after the restart
        // shows that this file was read.
        resources.Write(c.levelFile, TinyLevel({.limit = 17}));
        PlayerPrefs::SetString("MissionLevel", c.mission);
        LevelManager& levelManager = OpenScene();
        // The id is copied as a number because the reload replaces the controller behind the
        // reference.
        const int firstController = levelManager.GetInstanceID();
        PlayLevel(2);
        // A pending editor test level must not take over the restart.
        PlayerPrefs::SetInt("OpenLevelTest", 3);

        levelManager.RestartLevel();
        // The request is already pending before a frame has run; once the window has reopened it
        // must be cleared.
        EXPECT_TRUE(RestartLevel::Pending());
        driver.RunFrames(3);

        ASSERT_TRUE(LevelManager::THIS);
        EXPECT_NE(LevelManager::THIS->GetInstanceID(), firstController);
        EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Map);
        EXPECT_EQ(LevelManager::THIS->currentLevel, 2);
        ASSERT_TRUE(LevelManager::THIS->levelData);
        EXPECT_EQ(LevelManager::THIS->levelData->limit, 17);
        EXPECT_TRUE(LevelManager::THIS->fieldBoards.empty());
        EXPECT_TRUE(MenuReference::THIS->MenuPlay->activeSelf());
        EXPECT_FALSE(RestartLevel::Pending());
        EXPECT_EQ(PlayerPrefs::GetInt("OpenLevelTest"), 3);
        // The loop shares its preferences between cases, so the test level is put back to 0 before
        // the next one.
        PlayerPrefs::SetInt("OpenLevelTest", 0);
    }
}

}  // namespace
}  // namespace Brisvale::Tests
