// The move search on boards holding specials: special pairs count as moves and are hinted, the hint is
// none exactly when no swap is accepted, and the hinted swap is one the game accepts and plays out.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/special_board.h"
#include "platform/player_prefs.h"
#include "platform/random.h"

namespace Brisvale::Tests {
namespace {

class SpecialMoveSearchTest : public SpecialBoard {
protected:
    // Four to seven specials at seeded cells, each in the colour the pattern gives its cell, so the
    // board's only moves are the pairs of specials that combine.
    static std::vector<Placed> SeededSpecials(int seed) {
        Platform::Random::InitState(seed);
        static constexpr const char* kinds[] = {"V", "H", "P", "M", "R", "T", "S"};
        std::vector<Placed> placed;
        const int count = Platform::Random::Range(4, 8);
        for (int i = 0; i < count; ++i) {
            const int col = Platform::Random::Range(0, Cols), row = Platform::Random::Range(0, Rows);
            const std::string kind = kinds[Platform::Random::Range(0, 7)];
            const bool colourless = kind == "M" || kind == "S";
            placed.push_back({col, row, colourless ? kind : kind + std::to_string(ColourAt(col, row))});
        }
        return placed;
    }

    static int MovesOf(const std::string& dump) {
        const std::size_t at = dump.find("moves: ");
        return at == std::string::npos ? -1 : std::stoi(dump.substr(at + 7));
    }
};

TEST_F(SpecialMoveSearchTest, TheHintIsNoneExactlyWhenNoSwapIsAcceptedAndIsAcceptedOtherwise) {
    int withMoves = 0, withoutMoves = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        WriteLevel(1, LevelJson(ItemRows(SeededSpecials(seed)), 6, R"("enableMarmalade": true,)"));
        Platform::PlayerPrefs::Use(nullptr);
        ASSERT_TRUE(OpenLevel(1, seed)) << "seed " << seed;
        const std::string dump = Dump();
        const int moves = MovesOf(dump);
        const std::optional<Scripts::Items::Move> hint = SearchMove();
        EXPECT_EQ(moves == 0, !hint) << "seed " << seed << "\n" << dump;
        EXPECT_EQ(dump.find("hint: none") != std::string::npos, !hint) << dump;
        (moves > 0 ? withMoves : withoutMoves)++;
        if (!hint) continue;
        Scripts::Items::Item* piece = Piece(hint->col1, hint->row1);
        Scripts::Items::Item* partner = Piece(hint->col2, hint->row2);
        ASSERT_TRUE(piece && partner) << dump;
        EXPECT_TRUE(piece->IsSwitchAccepted(partner)) << "seed " << seed << "\n" << dump;
        const int moveID = Scripts::Core::LevelManager::THIS->moveID;
        ASSERT_TRUE(Swap(*hint)) << "seed " << seed << "\n" << dump;
        EXPECT_EQ(Scripts::Core::LevelManager::THIS->moveID, moveID + 1) << "the hinted swap stands\n"
                                                                         << dump;
    }
    EXPECT_GT(withMoves, 10);
    EXPECT_GT(withoutMoves, 3);
}

}  // namespace
}  // namespace Brisvale::Tests
