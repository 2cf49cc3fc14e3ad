// The runner's watch of every frame: a watchdog release counts only when it freed a resting board.
#include "autoplay/frame_watch.h"

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "support/board_fixture.h"
#include "system/game_blocker.h"

namespace Brisvale::Tests {

using Autoplay::FrameWatch;
using Scripts::Core::LevelManager;

namespace {

class FrameWatchTest : public BoardFixture {};

}  // namespace

TEST_F(FrameWatchTest, AWatchdogReleaseCountsOnlyOnABoardAtRest) {
    struct Case {
        const char* what;
        bool fallsHeld;  // a fall blocker keeps the board from resting the whole time
        bool counted;
    };
    for (const Case& c : {Case{"input blocked on a resting board", false, true},
                          Case{"input blocked while the falls are held", true, false}}) {
        SCOPED_TRACE(c.what);
        Platform::LogCapture log;
        Autoplay::RunResult result;
        FrameWatch watch(result, true, log);
        ASSERT_TRUE(OpenLevelJson(LevelJson(R"("maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o",
            "o o o"], "items": ["0 1 2", "1 2 0", "0 1 1"])")));
        Platform::Engine::Current().AddSystem(&watch);
        if (c.fallsHeld)
            Platform::GameObject::Create("HoldFalls")->AddComponent<Scripts::System::GameBlocker>();
        // Blocked for good: a later move keeps the level controller from freeing it after its own delay.
        LevelManager::THIS->SetDragBlocked(true);
        ++LevelManager::THIS->moveID;
        ASSERT_TRUE(driver().RunUntil([] { return !LevelManager::THIS->DragBlocked(); },
                                      15 * HeadlessGame::FramesPerSecond));
        EXPECT_TRUE(log.Contains("the watchdog released input"));
        EXPECT_EQ(watch.WatchdogFrame(), c.counted ? Platform::Time::frameCount() : 0);
        EXPECT_EQ(result.breaches, 0) << result.firstBreach;
        Platform::Engine::Current().RemoveSystem(&watch);
    }
}

}  // namespace Brisvale::Tests
