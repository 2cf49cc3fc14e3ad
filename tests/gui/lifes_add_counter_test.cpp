// The life refill clock across restarts of the game, and a device clock set back between two starts.
#include "gui/lifes_add_counter.h"

#include "core/economy_fixture.h"
#include "platform/player_prefs.h"
#include "platform/text.h"

namespace Brisvale::Tests {
namespace {

using Platform::PlayerPrefs;
using Scripts::GUI::LIFESAddCounter;

class LifeRefillTest : public EconomyFixture {};

TEST_F(LifeRefillTest, TimeAwayRefillsLivesOnTheirPeriod) {
    struct Case {
        int lives;
        float timerAtQuit;
        int away;  // seconds
        int livesAfter;
        float timerAfter;
    };
    // Period 900 s. One catch-up gives at most one life unless the whole refill has passed.
    const Case cases[] = {
        {3, 0, 1900, 5, 0},    // more than 2 x 900: full at once
        {3, 0, 1000, 4, 900},  // one life, the timer starts again
        {3, 0, 100, 3, 800},  {3, 500, 300, 3, 200}, {4, 0, 1800, 5, 0}, {5, 0, 5000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives, " + std::to_string(c.away) + " s away");
        PlayerPrefs::Use(nullptr);
        Start();
        InitScript::SetLifes(c.lives);
        InitScript::RestLifeTimer = c.timerAtQuit;
        driver->RunFrame();
        InitScript::RestLifeTimer = c.timerAtQuit;
        Restart(c.away);
        EXPECT_EQ(InitScript::lifes(), c.livesAfter);
        EXPECT_NEAR(InitScript::RestLifeTimer, c.timerAfter, 0.5);
        Quit();
    }
}

TEST_F(LifeRefillTest, LivesComeBackWhilePlayingAndTheLabelCountsDown) {
    InitScript& economy = Start();
    economy.SpendLife(2);
    auto* label = Platform::GameObject::Create("LifeTimer")->AddComponent<Platform::Text>();
    economy.GetComponent<LIFESAddCounter>()->label = label;
    RunSeconds(1);
    EXPECT_EQ(label->text, "14:59");
    RunSeconds(899);
    EXPECT_EQ(InitScript::lifes(), 4);
    RunSeconds(900);
    EXPECT_EQ(InitScript::lifes(), 5);
    driver->RunFrame();
    EXPECT_EQ(label->text, "MAX");
}

TEST_F(LifeRefillTest, TheTimeSpentAtFullLivesEarnsNothingLater) {
    InitScript& economy = Start();
    RunSeconds(3000);
    economy.SpendLife(1);
    RunSeconds(10);
    EXPECT_EQ(InitScript::lifes(), 4);
    EXPECT_NEAR(InitScript::RestLifeTimer, 890, 0.5);
}

TEST_F(LifeRefillTest, AClockSetBackAnHourBetweenTwoStartsGivesNoLifeAndKeepsTheCoolDown) {
    InitScript& economy = Start();
    economy.SpendLife(2);
    ASSERT_TRUE(economy.ShowGemsVideo());
    RunSeconds(100);
    Restart(-3600);
    EXPECT_EQ(InitScript::lifes(), 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 800, 0.5);
    EXPECT_NEAR(InitScript::RestGoldTimer, 3500, 0.5) << "the cool-down is neither reset nor shortened";

    // Played 200 s with the clock an hour behind, then the clock is put right and the game started
    // again at once: the hour that was never lived gives nothing either.
    RunSeconds(200);
    Restart(3600);
    EXPECT_EQ(InitScript::lifes(), 3);
    EXPECT_NEAR(InitScript::RestLifeTimer, 600, 0.5);
    EXPECT_NEAR(InitScript::RestGoldTimer, 3300, 0.5);
}

TEST_F(LifeRefillTest, TheTimerReadsInMinutesOrHours) {
    EXPECT_EQ(LIFESAddCounter::FormatTime(899.7f, false), "14:59");
    EXPECT_EQ(LIFESAddCounter::FormatTime(3725, true), "01:02:05");
    EXPECT_EQ(LIFESAddCounter::FormatTime(-3, false), "00:00");
}

}  // namespace
}  // namespace Brisvale::Tests
