// Contract of the headless driver: whole 1/60 s frames and running until a condition.
#include "platform/headless_driver.h"

#include <gtest/gtest.h>

#include "platform/time.h"

using namespace Brisvale::Platform;

namespace {

TEST(HeadlessDriver, RunsWholeFramesOfASixtiethOfASecond) {
    struct Case {
        float seconds;
        int frames;
    };
    // Seconds times 60 gives the frames: 2.5 makes 150. The 0.01 case is 0.6 of a frame and must
    // become 1, not 0. Each case takes a new driver, so the count starts at 0.
    for (Case c : {Case{1, 60}, Case{0.5f, 30}, Case{0.01f, 1}, Case{0, 0}, Case{2.5f, 150}}) {
        HeadlessDriver driver;
        driver.RunSeconds(c.seconds);
        EXPECT_EQ(Time::frameCount(), c.frames) << c.seconds;
    }
}

TEST(HeadlessDriver, RunUntilStopsWhenTheConditionHoldsOrAtTheLimit) {
    HeadlessDriver driver;
    EXPECT_TRUE(driver.RunUntil([] { return Time::frameCount() == 5; }, 10));
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 3));
    EXPECT_EQ(Time::frameCount(), 8);
    // The condition is tested before a frame is run, so one that already holds costs none and the
    // count stays at 8.
    EXPECT_TRUE(driver.RunUntil([] { return true; }, 3));
    EXPECT_EQ(Time::frameCount(), 8);
}

}  // namespace
