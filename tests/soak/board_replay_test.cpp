// Every recorded game that once left the board broken plays clean: the links between cells and pieces
// hold after every frame and every piece rests at its cell's centre once the board is still.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "headless/headless_game.h"
#include "level/board_level_checks.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "soak/swap_replay.h"

namespace Brisvale::Tests {
namespace {

namespace fs = std::filesystem;

const fs::path ReplayFolder = fs::path(BRISVALE_TEST_FIXTURES) / "board_replays";

struct ReplayCase {
    int line = 0;
    int pause = 0;
    int level = 0;
    int seed = 0;
    std::string swaps;
};

void PrintTo(const ReplayCase& replay, std::ostream* out) {
    *out << "line " << replay.line;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar = line.find('|');; bar = line.find('|', start)) {
        std::string field = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const size_t first = field.find_first_not_of(' ');
        const size_t last = field.find_last_not_of(' ');
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

// "pause 75" gives 75.
int NumberAfterWord(const std::string& field) {
    const size_t space = field.rfind(' ');
    int value = -1;
    const std::string digits = field.substr(space == std::string::npos ? 0 : space + 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::vector<ReplayCase> LoadCases() {
    std::vector<ReplayCase> cases;
    std::ifstream in(ReplayFolder / "replays.txt");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto fields = SplitFields(line);
        if (fields.size() < 6) continue;
        cases.push_back({number, NumberAfterWord(fields[0]), NumberAfterWord(fields[1]),
                         NumberAfterWord(fields[2]), fields[5]});
    }
    return cases;
}

// The game's settings and templates with the levels as the replays were recorded on, in a folder of
// its own for each test.
class ReplayResources {
public:
    explicit ReplayResources(const std::string& name) : previousRoot(Platform::Resources::Root()) {
        root = fs::temp_directory_path() / ("brisvale_replay_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(root);
        fs::create_directories(root);
        const fs::path game = BRISVALE_RESOURCE_DIR;
        for (const char* folder : {"Scriptable", "Blocks", "Items", "Localization"})
            fs::copy(game / folder, root / folder, fs::copy_options::recursive);
        fs::copy(ReplayFolder / "levels", root / "Levels", fs::copy_options::recursive);
        Platform::Resources::SetRoot(root);
        Platform::PlayerPrefs::Use(nullptr);
        Platform::Debug::SetQuiet(true);
    }
    ~ReplayResources() {
        Scripts::Level::BoardLevelChecks::Unregister();
        Platform::Debug::SetQuiet(false);
        Platform::PlayerPrefs::Use(nullptr);
        Platform::Resources::SetRoot(previousRoot);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

private:
    fs::path root;
    fs::path previousRoot;
};

// Plays one game in a fresh engine; the breach, empty when it played clean.
std::string PlayGame(int level, int seed, int pause, const std::string& swapText) {
    std::string error;
    const auto swaps = Soak::SwapList::Parse(swapText, error);
    if (!swaps) return error;
    Headless::HeadlessGame game;
    Soak::SwapReplay player(game, pause);
    const Soak::ReplayResult result = player.Play(level, seed, *swaps);
    return result.clean() ? std::string()
                          : "after swap " + std::to_string(result.turn) + ": " + result.breach;
}

class BoardReplayTest : public ::testing::TestWithParam<ReplayCase> {
protected:
    ReplayResources resources{"line" + std::to_string(GetParam().line)};
};

TEST_P(BoardReplayTest, PlaysClean) {
    const ReplayCase& replay = GetParam();
    EXPECT_EQ(PlayGame(replay.level, replay.seed, replay.pause, replay.swaps), "")
        << "line " << replay.line << ", level " << replay.level << ", seed " << replay.seed << ", pause "
        << replay.pause;
}

INSTANTIATE_TEST_SUITE_P(Recorded, BoardReplayTest, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                             return "line" + std::to_string(info.param.line) + "_level" +
                                    std::to_string(info.param.level) + "_pause" +
                                    std::to_string(info.param.pause);
                         });

// Short games that showed one fault each: a piece drawn a cell away after a nudge of the fall direction
// met a swap (level 7), one piece in two cells after quick swaps (level 1), and a multicolour piece left
// drawn in its old cell by a swap that made a match (level 5).
struct ShortGame {
    const char* name;
    int level, seed, pause;
    const char* swaps;
};

void PrintTo(const ShortGame& game, std::ostream* out) {
    *out << game.name;
}

class ShortGameTest : public ::testing::TestWithParam<ShortGame> {
protected:
    ReplayResources resources{GetParam().name};
};

TEST_P(ShortGameTest, PlaysClean) {
    const ShortGame& game = GetParam();
    EXPECT_EQ(PlayGame(game.level, game.seed, game.pause, game.swaps), "");
}

INSTANTIATE_TEST_SUITE_P(
    Known, ShortGameTest,
    ::testing::Values(
        ShortGame{
            "nudge", 7, 6, 75,
            "3,3-2,3;7,6-7,5;0,8-0,7;8,7-9,7;1,6-2,6;6,8-6,7;7,2-8,2;5,8-5,7;6,6-5,6;6,1-4,1;1,0-2,0;1,7-1,6;"
            "1,0-2,0;3,5-2,5"},
        ShortGame{
            "quick", 1, 47, 0,
            "6,0-7,1;4,2-4,3;1,5-1,4;7,1-7,0;1,3-1,4;6,2-5,2;8,7-9,8;7,5-7,4;7,1-6,1;4,0-5,0;5,2-4,2;6,1-6,2;"
            "3,7-3,6;5,1-6,1;7,1-7,0;5,5-4,5;3,5-2,5;4,3-4,2;5,4-4,4;5,4-5,3"},
        ShortGame{"multicolour", 5, 58, 75, "1,3-1,4;0,8-1,8;3,7-4,7;1,6-1,7;2,5-3,5"}),
    [](const ::testing::TestParamInfo<ShortGame>& info) { return std::string(info.param.name); });

// Played as fast as the move search proposes, a special piece once came to rest a cell away from its
// own, so the hinted swap could never be made again.
TEST(HintedPlayTest, EveryHintedSwapLeavesTheBoardSound) {
    ReplayResources resources("hinted");
    std::ifstream in(ReplayFolder / "levels" / "Level_1.json");
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t limit = level.find("\"limit\": 20");
    ASSERT_NE(limit, std::string::npos);
    level.replace(limit, 11, "\"limit\": 200");
    Headless::HeadlessGame game;
    game.WriteLevel(1, level);
    Soak::SwapReplay player(game, 0);
    const Soak::ReplayResult opened = player.Open(1, 8058);
    ASSERT_TRUE(opened.clean()) << opened.breach;
    for (int turn = 1; turn <= 60 && !player.LevelEnded(); ++turn) {
        const auto move = game.SearchMove();
        ASSERT_TRUE(move) << "turn " << turn;
        ASSERT_EQ(player.PlaySwap({{move->col1, move->row1}, {move->col2, move->row2}}), "")
            << "turn " << turn;
    }
}

// The board and score a game ends with, played in `game` after whatever it played before.
std::string EndOfGame(Headless::HeadlessGame& game, const ReplayCase& replay) {
    std::string error;
    const auto swaps = Soak::SwapList::Parse(replay.swaps, error);
    if (!swaps) return error;
    Soak::SwapReplay player(game, replay.pause);
    const Soak::ReplayResult result = player.Play(replay.level, replay.seed, *swaps);
    return result.breach + game.Dump() + "score " + std::to_string(Scripts::Core::LevelManager::Score);
}

TEST(GamesInOneProcessTest, PlayTheSameWhateverRanBefore) {
    ReplayResources resources("sequence");
    const auto cases = LoadCases();
    ASSERT_GE(cases.size(), 4u);
    const ReplayCase& game = cases[3];
    std::string alone;
    {
        Headless::HeadlessGame first;
        alone = EndOfGame(first, game);
    }
    Headless::HeadlessGame sequence;
    EndOfGame(sequence, cases[0]);
    EndOfGame(sequence, cases[100]);
    EXPECT_EQ(EndOfGame(sequence, game), alone);
}

}  // namespace
}  // namespace Brisvale::Tests
