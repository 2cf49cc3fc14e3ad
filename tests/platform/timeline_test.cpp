// Timelines: the end under each wrap mode, the finish, pausing, stopping, scaled time, the JSON form.
#include "platform/timeline.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"

using namespace Brisvale::Platform;

namespace {

// The driver is declared first because the timeline's initializer creates an object in its engine.
// Members are destroyed in reverse, so the subscription goes before the counter its handler writes
// to, and the driver goes last.
class TimelineTest : public testing::Test {
protected:
    HeadlessDriver driver;
    Timeline* timeline = GameObject::Create("teleport")->AddComponent<Timeline>();
    int finishes = 0;
    Subscription countFinishes;

    TimelineTest() {
        // Half a second is 30 frames at the driver's 60 frames per second; the frame counts below
        // rest on that.
        timeline->SetAsset(std::make_shared<const TimelineAsset>(TimelineAsset{"teleport", 0.5f}));
        countFinishes = timeline->finished.Subscribe([this] { ++finishes; });
    }
};

}  // namespace

TEST_F(TimelineTest, EndsAtItsDurationAndRaisesItsFinishOnce) {
    struct Case {
        TimelineWrapMode mode;
        double timeAfter;
        int finishes;
        TimelineState stateAfter;
    };
    const Case cases[] = {
        {TimelineWrapMode::None, 0, 1, TimelineState::Stopped},
        {TimelineWrapMode::Hold, 0.5, 1, TimelineState::Stopped},
    };
    // Both cases share one timeline, so the count is zeroed and the second case also shows that a
    // stopped timeline can be played again.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        finishes = 0;
        timeline->wrapMode = c.mode;
        timeline->Play();
        EXPECT_EQ(timeline->state(), TimelineState::Playing);
        // 29 frames reach 0.4833 s, one short of the end; the next frame lands on 0.5 s.
        driver.RunFrames(29);
        EXPECT_NEAR(timeline->time(), 29.0 / 60, 1e-5);
        EXPECT_EQ(finishes, 0);
        driver.RunFrame();
        // Compared exactly: at the end the time is set to 0 or to the duration, with no rounding
        // left over.
        EXPECT_EQ(timeline->time(), c.timeAfter);
        EXPECT_EQ(timeline->state(), c.stateAfter);
        EXPECT_EQ(finishes, c.finishes);
        // A second more would expose a finish raised again after the end.
        driver.RunSeconds(1);
        EXPECT_EQ(finishes, c.finishes);
    }
}

TEST_F(TimelineTest, ALoopingTimelineWrapsAndNeverFinishes) {
    timeline->wrapMode = TimelineWrapMode::Loop;
    timeline->Play();
    driver.RunFrames(40);
    // 40 frames are 0.6667 s, so the time wraps to 0.1667 s. The part past the end is carried into
    // the next pass, not dropped.
    EXPECT_NEAR(timeline->time(), 40.0 / 60 - 0.5, 1e-5);
    driver.RunSeconds(5);
    EXPECT_EQ(timeline->state(), TimelineState::Playing);
    EXPECT_EQ(finishes, 0);
}

TEST_F(TimelineTest, PausePlayAndStop) {
    timeline->Play();
    driver.RunFrames(6);
    timeline->Pause();
    EXPECT_EQ(timeline->state(), TimelineState::Paused);
    driver.RunSeconds(1);
    // Six frames are 0.1 s; the paused second adds nothing.
    EXPECT_NEAR(timeline->time(), 0.1, 1e-5);
    timeline->Play();
    driver.RunFrames(6);
    EXPECT_NEAR(timeline->time(), 0.2, 1e-5);
    timeline->Stop();
    EXPECT_EQ(timeline->time(), 0);
    EXPECT_EQ(timeline->state(), TimelineState::Stopped);
    driver.RunSeconds(1);
    // Stopping by hand is not a finish, so the event stays silent.
    EXPECT_EQ(finishes, 0);

    // Played again after holding its end, it starts over.
    timeline->wrapMode = TimelineWrapMode::Hold;
    // Placed at the end by hand. If Play carried on from here, the time after one frame would
    // still be 0.5, not 1/60.
    timeline->SetTime(0.5);
    timeline->Play();
    driver.RunFrame();
    EXPECT_NEAR(timeline->time(), 1.0 / 60, 1e-5);
}

TEST_F(TimelineTest, RunsOnScaledTimeAndOnlyWhileItsObjectIsActive) {
    Time::SetTimeScale(0.5f);
    timeline->Play();
    // 12 frames are 0.2 s of real time, halved by the time scale to 0.1 s.
    driver.RunFrames(12);
    EXPECT_NEAR(timeline->time(), 0.1, 1e-5);
    timeline->gameObject()->SetActive(false);
    driver.RunSeconds(1);
    EXPECT_NEAR(timeline->time(), 0.1, 1e-5);
}

TEST_F(TimelineTest, WaitingForAKeyTimeAsTheTeleportDoes) {
    // The piece's animator is enabled at the timeline's end key, then it waits for the end or 0.
    const double endKey = 0.3;
    timeline->Play();
    ASSERT_TRUE(driver.RunUntil([&] { return timeline->time() >= endKey; }, 60));
    // 0.3 s takes 18 frames, and the fresh engine counts from 0. The 60 passed to RunUntil is only
    // a limit that keeps a failure from running on.
    EXPECT_EQ(Time::frameCount(), 18);
    // A wrap mode that returns to 0 at the end may never show the duration to a poll made between
    // frames, so a time of 0 counts as the end too.
    ASSERT_TRUE(driver.RunUntil(
        [&] { return timeline->time() >= timeline->duration() || timeline->time() == 0; }, 60));
    EXPECT_EQ(finishes, 1);
}

TEST(TimelineAsset, ReadsItsJsonFormAndReportsFaults) {
    auto asset = TimelineAsset::FromText(R"({"name": "teleport", "duration": 0.8})", "t");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name, "teleport");
    EXPECT_EQ(asset->duration, 0.8f);

    LogCapture log;
    // The second argument names the source and becomes the prefix of each fault. Any fault yields
    // null, even an unknown member beside a valid duration.
    EXPECT_EQ(TimelineAsset::FromText(R"({"name": "t"})", "t.json"), nullptr);
    EXPECT_EQ(TimelineAsset::FromText(R"({"duration": -1})", "t.json"), nullptr);
    EXPECT_EQ(TimelineAsset::FromText(R"({"duration": 1, "loop": true})", "t.json"), nullptr);
    EXPECT_TRUE(log.ContainsError("t.json: duration: missing"));
    EXPECT_TRUE(log.ContainsError("t.json: duration: a duration must be 0 or more seconds"));
    EXPECT_TRUE(log.ContainsError("t.json: loop: unknown member"));
}
