// The watchdog of blocked input: one instance across scenes, and the release of one block that lasts
// more than 10 s.
#include "core/game_loop_check_manager.h"

#include "core/level_play_fixture.h"
#include "items/item.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::GameLoopCheckManager;

class GameLoopCheckManagerTest : public LevelPlayFixture {
protected:
    static GameLoopCheckManager* CreateWatchdog() {
        return GameObject::Create("GameLoopCheckManager")->AddComponent<GameLoopCheckManager>();
    }
    // Blocks input as an effect that never ends would: the 3 s release sees a new move and holds off.
    static void BlockForGood() {
        Controller().SetDragBlocked(true);
        ++Controller().moveID;
    }
};

TEST_F(GameLoopCheckManagerTest, ReleasesOneBlockThatLastsMoreThanTenSeconds) {
    OpenScene();
    PlayLevel(1);
    GameLoopCheckManager* watchdog = CreateWatchdog();
    BlockForGood();
    driver.RunSeconds(9.5f);
    EXPECT_FALSE(watchdog->MayReleaseAtNextCheck());
    driver.RunSeconds(1);
    EXPECT_TRUE(Controller().DragBlocked());
    EXPECT_EQ(watchdog->counter, 10);
    EXPECT_TRUE(watchdog->MayReleaseAtNextCheck());
    driver.RunSeconds(1);
    EXPECT_FALSE(Controller().DragBlocked());
    EXPECT_EQ(watchdog->counter, 0);
    EXPECT_FALSE(watchdog->MayReleaseAtNextCheck());

    // A new block is counted from its own start: the release left nothing behind for it.
    BlockForGood();
    driver.RunSeconds(1);
    EXPECT_TRUE(Controller().DragBlocked());
    EXPECT_EQ(watchdog->counter, 1);
}

// Turns that follow each other at once find input blocked at nearly every check, each time by a new
// block: none of them has lasted long, so none is released in the middle of its swap.
TEST_F(GameLoopCheckManagerTest, NeverReleasesShortBlocksThatFollowEachOther) {
    OpenScene();
    PlayLevel(1);
    GameLoopCheckManager* watchdog = CreateWatchdog();
    for (int turn = 0; turn < 30; ++turn) {
        BlockForGood();
        driver.RunSeconds(0.6f);
        ASSERT_TRUE(Controller().DragBlocked()) << "turn " << turn;
        EXPECT_LE(watchdog->counter, 1);
        Controller().SetDragBlocked(false);
    }
}

TEST_F(GameLoopCheckManagerTest, StartsCountingAgainWithEachLevel) {
    OpenScene();
    PlayLevel(1);
    GameLoopCheckManager* watchdog = CreateWatchdog();
    BlockForGood();
    driver.RunSeconds(5.5f);
    EXPECT_EQ(watchdog->counter, 5);
    LevelManager::OnEnterGame.Invoke();
    EXPECT_EQ(watchdog->counter, 0);
    // The checks keep their second from the level's start, not from whatever ran before it.
    driver.RunSeconds(0.9f);
    EXPECT_EQ(watchdog->counter, 0);
    driver.RunSeconds(0.2f);
    EXPECT_EQ(watchdog->counter, 1);
}

TEST_F(GameLoopCheckManagerTest, ForgetsAStrayDraggingPieceAndWatchesOnlyPlay) {
    OpenScene();
    GameLoopCheckManager* watchdog = CreateWatchdog();
    Controller().dragBlocked = true;
    driver.RunSeconds(3.5f);
    EXPECT_EQ(watchdog->counter, 0);  // on the map

    PlayLevel(1);
    Controller().dragBlocked = false;
    GameObject* piece = GameObject::Create("item NONE");
    Scripts::Items::Item::usedItem = piece->AddComponent<Scripts::Items::Item>();
    driver.RunSeconds(1);
    EXPECT_FALSE(Scripts::Items::Item::usedItem);
}

TEST_F(GameLoopCheckManagerTest, OneInstanceLivesAcrossScenes) {
    OpenScene();
    GameLoopCheckManager* first = CreateWatchdog();
    const int firstId = first->GetInstanceID();
    GameObject* second = GameObject::Create("GameLoopCheckManager");
    second->AddComponent<GameLoopCheckManager>();
    Platform::Ref<GameObject> secondRef = second;
    driver.RunFrame();
    EXPECT_FALSE(secondRef);

    OpenScene();
    ASSERT_TRUE(GameLoopCheckManager::Instance);
    EXPECT_EQ(GameLoopCheckManager::Instance->GetInstanceID(), firstId);
}

}  // namespace
}  // namespace Brisvale::Tests
