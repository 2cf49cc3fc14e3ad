// Determinism: fixed swaps on shipped levels, a hash of the board dump after every turn, committed.
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

namespace {

// One swap as column and row of the first cell, then of the second: {6, 0, 5, 0} swaps column 6
// with column 5 in row 0.
struct Move {
    int col1, row1, col2, row2;
};

// One recorded run. The list of hashes must be one longer than the list of swaps, since the
// opening board has a hash too: ten swaps need eleven hashes.
struct Game {
    int level;
    int seed;
    std::vector<Move> swaps;
    std::vector<std::uint64_t> hashes;  // of the opening board, then after every swap
};

// FNV-1a, 64 bits: the same value on every platform and compiler.
std::uint64_t Hash(std::string_view text) {
    // The offset basis of the 64-bit hash, and so also the result for an empty text.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast a char above 127 would be sign-extended where char is signed, changing
        // the upper 56 bits and giving another hash on such platforms.
        hash ^= static_cast<unsigned char>(c);
        // Unsigned multiplication wraps modulo 2^64, which the algorithm relies on.
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string ReadLevel(int level) {
    std::ifstream file(std::string(BRISVALE_RESOURCE_DIR) + "/Levels/Level_" + std::to_string(level) +
                       ".json");
    std::stringstream text;
    // A file that could not be opened adds no characters, so a missing level comes back as an
    // empty string, which the test checks for.
    text << file.rdbuf();
    return text.str();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Game.
// It names the run where the parameter would otherwise be printed as raw bytes.
void PrintTo(const Game& game, std::ostream* out) {
    *out << "level " << game.level << ", seed " << game.seed;
}

class GoldenTest : public BoardFixture, public ::testing::WithParamInterface<Game> {};

}  // namespace

TEST_P(GoldenTest, TheSameSwapsGiveTheSameBoards) {
    const Game& game = GetParam();
    const std::string text = ReadLevel(game.level);
    ASSERT_FALSE(text.empty()) << "level " << game.level << " is missing";
    WriteLevel(game.level, text);
    ASSERT_TRUE(OpenLevel(game.level, game.seed));
    std::vector<std::uint64_t> hashes{Hash(Dump())};
    // Collected only for the failure message, where the boards can be read one after another.
    std::string dumps = Dump();
    for (const Move& swap : game.swaps) {
        // Stops at the first swap that fails, as later hashes would belong to another game. One
        // hash exists before the first swap, so the size less one is the number of swaps done.
        ASSERT_TRUE(Swap(swap.col1, swap.row1, swap.col2, swap.row2))
            << "after " << hashes.size() - 1 << " swaps";
        hashes.push_back(Hash(Dump()));
        dumps += "--\n" + Dump();
    }
    // Prints the hashes as C++ literals that can be pasted into the table; setw holds for one
    // number only and is therefore set again in each round.
    std::ostringstream actual;
    for (const std::uint64_t hash : hashes)
        actual << "0x" << std::hex << std::setw(16) << std::setfill('0') << hash << "ull, ";
    EXPECT_EQ(hashes, game.hashes) << "hashes now: " << actual.str() << "\n" << dumps;
}

// Test names are built from the level alone, so each level can appear once. Equal neighbouring
// hashes mean a swap left the dump unchanged, as the second swap of level 10 does.
INSTANTIATE_TEST_SUITE_P(
    Levels, GoldenTest,
    ::testing::Values(
        Game{1,
             20240611,
             {{6, 0, 5, 0},
              {2, 1, 2, 0},
              {3, 7, 2, 7},
              {0, 5, 0, 4},
              {0, 4, 1, 4},
              {1, 2, 1, 1},
              {2, 3, 2, 2},
              {3, 1, 2, 1},
              {4, 5, 3, 5},
              {0, 1, 1, 1}},
             {0x7e1dde973e9bf5a8ull, 0x111ba6d0ce1e334full, 0x276176b2f14964fcull, 0x7b99983d7887def0ull,
              0x2aea6d9264257d6cull, 0x29eaf624f15cf670ull, 0x7205fa59eebf0699ull, 0x8a469be8fccaf11full,
              0x990a33eca921c59cull, 0x8138b4601bd16829ull, 0xee4942c8652c3004ull}},
        Game{7,
             77,
             {{2, 2, 1, 2},
              {0, 0, 1, 0},
              {2, 5, 2, 6},
              {2, 2, 1, 2},
              {7, 1, 6, 1},
              {6, 5, 6, 4},
              {1, 1, 0, 1},
              {7, 7, 8, 7},
              {2, 1, 2, 2},
              {0, 1, 1, 1}},
             {0x0223fde51ed044a9ull, 0xf0baf8a7e6538bc3ull, 0x4cb8d7cd978e403eull, 0x591b03013a4f9988ull,
              0xface5c51294c9d7aull, 0xafa31d7121db8983ull, 0xf51bee8f1d41ac1aull, 0x89e8881d2d6da01cull,
              0x21587c22e1f24e75ull, 0x9fc3899f8456e99full, 0xbed316ab81ea0429ull}},
        // Every special kind placed on the opening board: the multicolour goes first.
        Game{10,
             1010,
             {{4, 3, 4, 2},
              {1, 1, 1, 2},
              {2, 1, 1, 1},
              {4, 4, 3, 4},
              {5, 5, 5, 6},
              {0, 1, 0, 0},
              {5, 0, 4, 0},
              {8, 4, 7, 4},
              {4, 1, 4, 2},
              {3, 2, 4, 2},
              {3, 2, 4, 2},
              {1, 4, 0, 4}},
             // From the ninth swap on the watchdog no longer frees input in the middle of a turn: the
             // blocked checks of earlier turns used to add up past its limit.
             {0x293efe862665273aull, 0x625b163064ce6067ull, 0x625b163064ce6067ull, 0x0518587a72b14be5ull,
              0x5fb4f565e89514b0ull, 0xe2ba627cae56bd52ull, 0x7cad7fb542e16d16ull, 0x5a15b7b321a7506bull,
              0x951b6ecdb6d9d92eull, 0x99a7e1535d8bd64bull, 0x99a7e1535d8bd64bull, 0x99a7e1535d8bd64bull,
              0x99a7e1535d8bd64bull}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace Brisvale::Tests
