// The desktop game's replay: a recorded run's swaps played at their frames end the game as recorded,
// and replay files that cannot be played are refused with the reason.
#include "autoplay/replay_player.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "autoplay/playthrough.h"
#include "autoplay/run_json.h"
#include "platform/debug_log.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "scenes/scenes.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

using namespace Brisvale::Autoplay;

namespace {

// Plain copies of the player's results, so they outlive the game and player that are local to
// Show.
struct Shown {
    bool finished = false;
    bool asRecorded = false;
    std::string hash;
};

class ReplayPlayerTest : public BoardFixture {
protected:
    // Gives the fixture the game's own Level_1.json, so the recorded runs and the replays of them
    // use a real level.
    void SetUp() override {
        std::ifstream file(std::string(BRISVALE_RESOURCE_DIR) + "/Levels/Level_1.json");
        std::stringstream text;
        text << file.rdbuf();
        WriteLevel(1, text.str());
    }

    // Opens the level as the desktop game does with --replay: the seed, the level's scene, then frames.
    static Shown Show(const RunResult& run, Policy policy) {
        std::string error;
        // The run is turned into replay text and parsed back, so writer and parser are exercised
        // together with the player.
        std::optional<Replay> replay = ParseReplay(ReplayText(run, policy), error);
        EXPECT_TRUE(replay) << error;
        Headless::HeadlessGame desktop;
        ReplayPlayer player(std::move(*replay));
        desktop.driver().engine().AddSystem(&player);
        Platform::Random::InitState(run.seed);
        Platform::SceneManager::LoadScene(Scenes::RegisterAll({run.level}));
        // The limit of 20,000 frames ends a replay that never finishes. The result of the wait is
        // not checked here; it reaches the test as Shown::finished.
        desktop.driver().RunUntil([&] { return player.Finished(); }, 20'000);
        return {player.Finished(), player.AsRecorded(), player.Hash()};
    }

    // Returns the full path inside the fixture's own resource folder. The temporary stream closes
    // at the end of its statement, so the text is on disk before a caller reads the path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        const std::string path = (OwnResources() / name).string();
        std::ofstream(path) << text;
        return path;
    }
};

}  // namespace

TEST_F(ReplayPlayerTest, ARecordedRunPlayedAtItsFramesEndsAsRecorded) {
    for (const auto& [seed, policy] : {std::pair(5, Policy::Random), std::pair(2, Policy::Hint)}) {
        const RunResult recorded = PlayRun(1, seed, policy, false);
        // A stuck run has no proper end to compare with, so the test stops here and gives the
        // run's reason.
        ASSERT_FALSE(recorded.stuck) << recorded.stuckReason;
        const Shown shown = Show(recorded, policy);
        ASSERT_TRUE(shown.finished) << "seed " << seed;
        EXPECT_TRUE(shown.asRecorded) << "seed " << seed;
        EXPECT_EQ(shown.hash, recorded.hash) << "seed " << seed;
    }
}

TEST_F(ReplayPlayerTest, AnotherEndIsSaidToBeAnotherEnd) {
    RunResult recorded = PlayRun(1, 5, Policy::Random, false);
    // Only the move list is shortened; the recorded hash still describes the full run. The replay
    // must therefore finish, yet report a different end.
    recorded.moves.pop_back();
    const Shown shown = Show(recorded, Policy::Random);
    ASSERT_TRUE(shown.finished);
    EXPECT_FALSE(shown.asRecorded);
}

TEST_F(ReplayPlayerTest, FilesThatCannotBePlayedAreRefusedWithTheirName) {
    const std::string good = ReplayText(PlayRun(1, 5, Policy::Random, false), Policy::Random);
    Platform::LogCapture log;
    std::string otherLevel = good;
    // The 10 characters replaced are exactly `"level": 1`, which turns a playable replay into one
    // for a level that has no description.
    otherLevel.replace(otherLevel.find("\"level\": 1"), 10, "\"level\": 99");
    for (const auto& [path, error] : std::vector<std::pair<std::string, std::string>>{
             {(OwnResources() / "missing.json").string(), "cannot read the replay"},
             {WriteFile("broken.json", "{\"format\": 1"), "broken.json: the replay is not JSON"},
             {WriteFile("other.json", otherLevel),
              "other.json: level 99 cannot be loaded: Levels/Level_99: no description of level 99"}}) {
        // Declared inside the loop, so a message left by one refused file cannot satisfy the check
        // of the next.
        std::string said;
        EXPECT_FALSE(ReadReplayFile(path, said));
        EXPECT_NE(said.find(error), std::string::npos) << said;
    }
    // The unaltered text is accepted, which shows that other.json was refused for its level number
    // and not for something else in the recording.
    std::string said;
    EXPECT_TRUE(ReadReplayFile(WriteFile("good.json", good), said)) << said;
}

}  // namespace Brisvale::Tests
