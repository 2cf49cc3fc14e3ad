// The runner: its command line, the win-rate interval, stuck runs, replays and worker processes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "autoplay/autoplay_options.h"
#include "autoplay/autoplay_runner.h"
#include "autoplay/level_summary.h"
#include "autoplay/playthrough.h"
#include "autoplay/run_json.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

using namespace Brisvale::Autoplay;

namespace {

// A Latin square: no swap makes a run.
constexpr const char* NoMoveField = R"("noRegenLevel": true, "maxRows": 3, "maxCols": 3,
    "blocks": ["o o o", "o o o", "o o o"], "items": ["0 1 2", "1 2 0", "2 0 1"])";

// Returns the text of a level from the game's resource folder. A file that cannot be opened gives
// an empty text and no error here, so a wrong path shows up later, in the test that uses the
// level.
std::string ShippedLevel(int level) {
    std::ifstream file(std::string(BRISVALE_RESOURCE_DIR) + "/Levels/Level_" + std::to_string(level) +
                       ".json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// `error` is a fragment to look for in the message, not the whole message.
struct BadArguments {
    std::vector<std::string_view> args;
    std::string_view error;
};

class AutoplayRunTest : public BoardFixture {};

}  // namespace

// This suite name also appears in autoplay_options_test.cpp. GoogleTest wants one fixture class
// per suite in a program, so the tests of both files must stay plain TEST, with names that differ.
TEST(AutoplayOptionsTest, LevelListsAndDefaults) {
    AutoplayOptions options;
    ASSERT_EQ(ParseAutoplayOptions({"--level", "1-3,7,9-9", "--policy", "random", "--per-run"}, options), "");
    // Ranges and single levels mix in the order given: 1-3 becomes 1, 2, 3, and 9-9 is the single
    // level 9.
    EXPECT_EQ(options.levels, (std::vector<int>{1, 2, 3, 7, 9}));
    EXPECT_EQ(options.policy, Policy::Random);
    EXPECT_TRUE(options.perRun);
    EXPECT_EQ(options.runs, 100);
    EXPECT_EQ(options.seed, 1);
    // The --jobs flag demands 1 or more, so 0 can stand for a number of jobs that was not given.
    EXPECT_EQ(options.jobs, 0);
}

TEST(AutoplayOptionsTest, BadArgumentsGetOneLineErrors) {
    // The level rows cover a descending range, an empty item between commas, level 0 and a range
    // far too long to expand. The --dump row differs from the others: the flag itself is known,
    // and the error comes from the missing --level.
    for (const BadArguments& bad : std::vector<BadArguments>{
             {{"--runs", "0"}, "--runs must be 1 or more"},
             {{"--jobs", "-2"}, "--jobs must be 1 or more"},
             {{"--level", "3-1"}, "--level takes"},
             {{"--level", "1,,2"}, "--level takes"},
             {{"--level", "0"}, "--level takes"},
             {{"--level", "1-2000000000"}, "--level takes"},
             {{"--policy", "smart"}, "--policy is"},
             {{"--seed", "x"}, "--seed takes a whole number"},
             {{"--record"}, "--record needs a value"},
             {{"--fast"}, "unknown argument --fast"},
             {{"--dump"}, "--dump needs one --level"},
         }) {
        // Fresh options for each row keep a half-parsed earlier row from affecting the next one.
        AutoplayOptions options;
        const std::string error = ParseAutoplayOptions(bad.args, options);
        EXPECT_NE(error.find(bad.error), std::string::npos) << bad.args[0] << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(LevelSummaryTest, WilsonIntervalAtNinetyFivePercent) {
    struct Case {
        int wins, runs;
        double low, high;
    };
    // With z = 1.96, 5 wins in 10 runs give a centre of 0.5 and a half width of about 0.2634,
    // hence 0.2366 to 0.7634. At 0 of 20 the upper end is 3.8416 / 23.8416 = 0.1611, so a run of
    // losses does not claim certainty. No runs at all must give 0 to 0 and not a division by zero.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{5, 10, 0.2366, 0.7634}, Case{0, 20, 0, 0.1611},
                          Case{20, 20, 0.8389, 1}, Case{81, 100, 0.7222, 0.8749}}) {
        const auto [low, high] = WilsonInterval(c.wins, c.runs);
        EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.runs;
        EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.runs;
    }
}

TEST_F(AutoplayRunTest, ABoardWithoutMovesThatMayNotReshuffleIsReportedStuck) {
    // The level forbids regeneration and its board has no swap that makes a run, so the run has to
    // end by itself before its first turn.
    WriteLevel(1, LevelJson(NoMoveField, 3));
    const RunResult run = PlayRun(1, 1, Policy::Hint, true);
    EXPECT_TRUE(run.stuck);
    EXPECT_NE(run.stuckReason.find("no move is possible and no reshuffle started"), std::string::npos)
        << run.stuckReason;
    EXPECT_EQ(run.turns, 0);
    EXPECT_EQ(run.breaches, 0);
}

TEST_F(AutoplayRunTest, ATurnThatOutlastsTheWatchdogIsNotAStuckRun) {
    // Its first turn's marmalades search for targets over a cascading board for 12 s: the watchdog
    // frees input in the middle of that turn, which then ends by itself.
    std::ifstream file(std::string(BRISVALE_TEST_FIXTURES) + "/board_replays/levels/Level_9.json");
    std::stringstream level;
    level << file.rdbuf();
    WriteLevel(9, level.str());
    const RunResult run = PlayRun(9, 5, Policy::Random, false);
    // The next check reads moves[1], so the test must stop here if the run made fewer than two
    // moves.
    ASSERT_GE(run.moves.size(), 2u);
    // The gap between the first two moves measures the first turn. More than ten seconds of frames
    // shows that the level still produces the long turn; with a short one, the check on `stuck`
    // would prove nothing about the watchdog.
    EXPECT_GT(run.moves[1].frame - run.moves[0].frame, 10 * Headless::HeadlessGame::FramesPerSecond);
    EXPECT_FALSE(run.stuck) << run.stuckReason;
}

TEST_F(AutoplayRunTest, ATurnThatEndsAsTheWatchdogFreesInputIsNotAStuckRun) {
    const std::string folder = std::string(BRISVALE_TEST_FIXTURES) + "/autoplay_replays/";
    std::ifstream level(folder + "Level_10.json"), file(folder + "level_10_seed_12.json");
    std::stringstream levelText, replayText;
    levelText << level.rdbuf();
    replayText << file.rdbuf();
    WriteLevel(10, levelText.str());
    std::string error;
    const std::optional<Replay> replay = ParseReplay(replayText.str(), error);
    ASSERT_TRUE(replay) << error;
    // The recorded moves are played back, so the case keeps its timing even if the policy would
    // now choose other swaps.
    const RunResult again = ReplayRun(10, 12, replay->policy, true, replay->run.moves);
    EXPECT_FALSE(again.stuck) << again.stuckReason;
    EXPECT_EQ(again.breaches, 0) << again.firstBreach;
    EXPECT_EQ(again.win, replay->run.win);
    // The hash comes from the stored file, so a change in play that alters it fails here until the
    // replay is recorded again.
    EXPECT_EQ(again.hash, replay->run.hash);
}

TEST_F(AutoplayRunTest, AReplayFileReproducesItsRun) {
    WriteLevel(1, ShippedLevel(1));
    // Each policy makes a full round trip: play with seed 5, write the run as text, parse it, and
    // play the parsed moves with the same level and seed.
    for (const Policy policy : {Policy::Hint, Policy::Random, Policy::Best}) {
        const RunResult played = PlayRun(1, 5, policy, false);
        // An empty move list would let the comparison below pass without replaying anything.
        ASSERT_FALSE(played.moves.empty());
        std::string error;
        const std::optional<Replay> replay = ParseReplay(ReplayText(played, policy), error);
        ASSERT_TRUE(replay) << error;
        EXPECT_EQ(replay->policy, policy);
        const RunResult again = ReplayRun(1, 5, replay->policy, false, replay->run.moves);
        EXPECT_EQ(again.hash, played.hash);
        EXPECT_EQ(again.win, played.win);
        EXPECT_EQ(again.turns, played.turns);
        EXPECT_EQ(again.score, played.score);
    }
}

TEST(AutoplayReplayTest, FilesThatDoNotParseOrAreOfAnotherVersionAreRefused) {
    // Each row breaks one thing: the JSON itself, the format number, the policy name, the seed,
    // which is left out, and the level, which is 0. Change one field at a time when adding rows,
    // or the message may name another fault.
    for (const auto& [text, error] : std::vector<std::pair<std::string, std::string>>{
             {"not json", "not JSON"},
             {R"({"format": 2, "level": 1, "seed": 1, "policy": "hint", "moves": [], "result": "win"})",
              "format 2"},
             {R"({"format": 1, "level": 1, "seed": 1, "policy": "clever", "moves": [], "result": "win"})",
              "policy clever"},
             {R"({"format": 1, "level": 1, "policy": "hint", "moves": [], "result": "win"})",
              "lacks a field"},
             {R"({"format": 1, "level": 0, "seed": 1, "policy": "hint", "moves": [], "result": "win"})",
              "level"}}) {
        std::string said;
        EXPECT_FALSE(ParseReplay(text, said));
        EXPECT_NE(said.find(error), std::string::npos) << said;
    }
}

TEST_F(AutoplayRunTest, WorkerProcessesGiveTheSameResultsInRunOrder) {
    WriteLevel(1, ShippedLevel(1));
    // Level 2 is the board without moves, so the plan mixes stuck runs with ordinary ones, and
    // both kinds of result have to come back from a worker unchanged.
    WriteLevel(2, LevelJson(NoMoveField, 3));
    AutoplayOptions options;
    options.levels = {2, 1};
    options.runs = 2;
    options.seed = 3;
    const std::vector<RunPlan> plan = PlanRuns(options);
    // Two levels with two runs each make four runs; the order of the plan is the order the results
    // must have.
    ASSERT_EQ(plan.size(), 4u);
    const auto alone = PlayPlan(plan, options, 1, [](size_t) {});
    // Three jobs share four runs, so runs may finish out of order and each result must still land
    // at the index of its plan entry.
    const auto shared = PlayPlan(plan, options, 3, [](size_t) {});
    ASSERT_EQ(shared.size(), alone.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(shared[i].level, plan[i].level);
        EXPECT_EQ(shared[i].seed, plan[i].seed);
        // Comparing the JSON text covers all that FullRunJson writes, so a field added there is
        // checked here without a new line.
        EXPECT_EQ(FullRunJson(shared[i]), FullRunJson(alone[i])) << "run " << i;
    }
}

}  // namespace Brisvale::Tests
