// Fall blockers: StopFall holds exactly while one lives, and disabling one destroys it.
#include "system/game_blocker.h"

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"

namespace Brisvale::Tests {

using Platform::GameObject;
using Scripts::Core::LevelManager;
using Scripts::System::GameBlocker;

// Members are built before the constructor body runs, so the driver already exists when the level
// manager's object is created. The frame run in the constructor leaves the manager past its first
// frame, so a test sees only the frames its own blockers need.
class GameBlockerTest : public ::testing::Test {
protected:
    GameBlockerTest() {
        Platform::PlayerPrefs::Use(nullptr);
        level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        driver.RunFrame();
    }
    ~GameBlockerTest() override { Platform::PlayerPrefs::Use(nullptr); }

    Platform::HeadlessDriver driver;
    LevelManager* level = nullptr;
};

// Two blockers show that the hold is counted: LiveCount goes 2, 1, 0 and StopFall ends only at 0.
// With a plain flag, destroying the second would release the fall while the first still lives.
TEST_F(GameBlockerTest, StopFallHoldsFromTheBlockersStartUntilItIsGone) {
    GameObject* effect = GameObject::Create("effect");
    // A Ref turns false once its object is gone, which lets the end of the test ask whether
    // disabling destroyed the blocker.
    Platform::Ref<GameBlocker> first = effect->AddComponent<GameBlocker>();
    Platform::Ref<GameBlocker> second = GameObject::Create("other effect")->AddComponent<GameBlocker>();
    EXPECT_FALSE(level->StopFall()) << "a blocker counts once it has started";
    driver.RunFrame();
    EXPECT_TRUE(level->StopFall());
    EXPECT_EQ(GameBlocker::LiveCount(), 2u);

    Platform::Object::Destroy(second.get());
    driver.RunFrame();
    EXPECT_TRUE(level->StopFall());
    EXPECT_EQ(GameBlocker::LiveCount(), 1u);

    // Disabling is how an effect's object going back to its pool ends the block.
    effect->SetActive(false);
    driver.RunFrame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(level->StopFall());
}

TEST_F(GameBlockerTest, ABlockerDisabledBeforeItStartedLeavesNothingBehind) {
    auto* blocker = GameObject::Create("effect")->AddComponent<GameBlocker>();
    blocker->SetEnabled(false);
    // Two frames give a late start or a delayed destruction time to show up in the count.
    driver.RunFrame();
    driver.RunFrame();
    EXPECT_FALSE(level->StopFall());
    EXPECT_EQ(GameBlocker::LiveCount(), 0u);
}

}  // namespace Brisvale::Tests
