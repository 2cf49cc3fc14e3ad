// Determinism: fixed swaps on two shipped levels, a hash of the board dump after every turn, committed.
#include "core/level_manager.h"
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Brisvale::Tests {

namespace {

struct Move {
    int col1, row1, col2, row2;
};

struct Game {
    int level;
    int seed;
    std::vector<Move> swaps;
    std::vector<std::uint64_t> hashes;  // of the opening board, then after every swap
};

// FNV-1a, 64 bits: the same value on every platform and compiler.
std::uint64_t Hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string ReadLevel(int level) {
    std::ifstream file(std::string(BRISVALE_RESOURCE_DIR) + "/Levels/Level_" + std::to_string(level) +
                       ".json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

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
    std::string dumps = Dump();
    for (const Move& swap : game.swaps) {
        ASSERT_TRUE(Swap(swap.col1, swap.row1, swap.col2, swap.row2))
            << "after " << hashes.size() - 1 << " swaps";
        hashes.push_back(Hash(Dump()));
        dumps += "--\n" + Dump();
    }
    std::ostringstream actual;
    for (const std::uint64_t hash : hashes)
        actual << "0x" << std::hex << std::setw(16) << std::setfill('0') << hash << "ull, ";
    EXPECT_EQ(hashes, game.hashes) << "hashes now: " << actual.str() << "\n" << dumps;
}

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
             {0xb9ae31a75a3d746aull, 0x16ecb4ea0e0f0228ull, 0xb349d5b306c6d85dull, 0x9692cc34f94465b1ull,
              0xabe5d24b052c77f4ull, 0xb57ab4d4e4bee3d4ull, 0x243755f012143f8full, 0x97dd9a409138fa71ull,
              0x4b83a76369dabf02ull, 0x44e916b2f8d57d9dull, 0x4396e907ab29669aull}},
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
             {0x68b4bd7c58ffae9eull, 0x2ed1c4e44cc24b1full, 0xf4983424642fb846ull, 0x13109c430bac7872ull,
              0x3ed6a22e332d645bull, 0x0335a34fde21b5b0ull, 0x9949106424b6987aull, 0xcd4adc40b2441bfeull,
              0x5c68fd1cfb1a3e9dull, 0x777d3c97c27203beull, 0x9eb3d2919019875dull}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace Brisvale::Tests
