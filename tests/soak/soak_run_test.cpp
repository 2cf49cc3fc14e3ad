// The soak: a short run over every shipped level finds nothing, and a game it plays comes out as a
// swap list that replays the very same game.
#include "soak/soak_run.h"

#include <sstream>

#include <gtest/gtest.h>

#include "headless/headless_game.h"
#include "level/loading_manager.h"
#include "platform/debug_log.h"
#include "soak/random_swaps.h"
#include "soak/swap_replay.h"

namespace Brisvale::Soak {
namespace {

class SoakRunTest : public ::testing::Test {
protected:
    SoakRunTest() { Platform::Debug::SetQuiet(true); }
    ~SoakRunTest() override { Platform::Debug::SetQuiet(false); }
};

std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    for (int level = 1; level <= Scripts::Level::LoadingManager::GetLastLevelNum(); ++level)
        levels.push_back(level);
    return levels;
}

// A few hundred turns over every shipped level, with and without a pause after each swap.
TEST_F(SoakRunTest, AShortRunOverEveryShippedLevelFindsNothing) {
    const std::vector<int> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const int pause : {0, 75}) {
        SCOPED_TRACE("pause " + std::to_string(pause));
        std::ostringstream failures;
        const SoakTotals totals =
            SoakRun::Play({levels, int(levels.size()), pause == 0 ? 25 : 12, pause, 7001}, failures);
        EXPECT_EQ(totals.games, int(levels.size()));
        EXPECT_GT(totals.turns, 100);
        EXPECT_EQ(totals.failures, 0);
        EXPECT_EQ(failures.str(), "");
    }
}

// What a failure's line would hold: the seed, the level, the pause and the swaps played.
TEST_F(SoakRunTest, TheSwapsOfAGameReplayTheSameGame) {
    std::vector<ScriptedSwap> played;
    std::string ended;
    {
        Headless::HeadlessGame game;
        SwapReplay player(game, 0);
        ASSERT_TRUE(player.Open(7, 31).clean());
        RandomSwaps chooser(99);
        for (int turn = 0; turn < 20 && !player.LevelEnded(); ++turn) {
            played.push_back(chooser.Next(game));
            ASSERT_EQ(player.PlaySwap(played.back()), "");
        }
        ended = game.Dump();
    }
    std::string error;
    const auto replayed = SwapList::Parse(SwapList::Format(played), error);
    ASSERT_TRUE(replayed) << error;
    Headless::HeadlessGame game;
    SwapReplay player(game, 0);
    const ReplayResult result = player.Play(7, 31, *replayed);
    EXPECT_TRUE(result.clean()) << result.breach;
    EXPECT_EQ(game.Dump(), ended);
}

}  // namespace
}  // namespace Brisvale::Soak
