// The best policy's ranking of swaps by what the game's match detection and its pair combinations say each
// would make.
#include "autoplay/best_swap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

using Autoplay::BestSwap;
using Autoplay::SwapOutcome;
using Scripts::Items::Move;

namespace {

// Colours 3 to 5 fill each board along its diagonals, so they make no match of their own; colours 0 to
// 2 are laid out for the swaps a case compares.
std::string Board(std::string_view items) {
    // The size and the blocks are the same for all boards, so `items` must hold eight quoted rows
    // of eight entries, the top row first.
    return R"("maxRows": 8, "maxCols": 8, "blocks": ["o o o o o o o o", "o o o o o o o o", "o o o o o o o o",
        "o o o o o o o o", "o o o o o o o o", "o o o o o o o o", "o o o o o o o o", "o o o o o o o o"],
        "items": [)" +
           std::string(items) + "]";
}

// Passed as `extra` by the cases that compare marmalades. The fragment ends in a comma because
// more level fields follow it.
constexpr std::string_view Marmalade = R"("enableMarmalade": true,)";

// One board with two rival swaps. The outcomes of both are spelled out, so a failure tells a wrong
// measurement from a wrong comparison.
struct Ranked {
    const char* what;
    std::string_view items;
    std::string_view extra;
    // Column and row of one cell, then of the other, with row 0 at the top: {2, 5, 2, 6} swaps
    // rows 5 and 6 of column 2.
    Move best;
    // The first number is the special piece made or set off: 4 multicolour, 3 package, 2 striped,
    // 1 marmalade, 0 none. The second is the other special of a combined pair. Then come the
    // pieces of the match, those a target wants, and the lower row of the two swapped cells, which
    // need not be the row of the run.
    SwapOutcome bestOutcome;
    Move other;  // the swap a ranking by run length, targets or row alone would have played
    SwapOutcome otherOutcome;
};

// Two plain runs of three: red (colour 0) at the top, purple (colour 1) at the bottom.
constexpr std::string_view RedHighPurpleLow = R"("0 0 2 3 4 5 3 4", "4 5 0 4 5 3 4 5", "5 3 4 5 3 4 5 3",
    "3 4 5 3 4 5 3 4", "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 1 1 2", "4 5 3 4 5 3 4 1")";

class BestSwapTest : public BoardFixture {
protected:
    // Opens the case's board and checks the choice and the two outcomes; weighing changes nothing.
    void ExpectBest(const Ranked& c) {
        ASSERT_TRUE(OpenLevelJson(LevelJson(Board(c.items), 6, c.extra)));
        // Taken before the weighing and compared again at the end, so a trial swap left on the
        // board can show up as a changed list.
        const std::vector<Move> accepted = AcceptedSwaps();
        EXPECT_EQ(BestSwap::Choose(*this, accepted), c.best);
        EXPECT_EQ(BestSwap::OutcomeOf(*this, c.best), c.bestOutcome);
        EXPECT_EQ(BestSwap::OutcomeOf(*this, c.other), c.otherOutcome);
        EXPECT_EQ(AcceptedSwaps(), accepted);
    }
};

}  // namespace

TEST_F(BestSwapTest, TheBestSpecialOutranksBiggerShapesAndLowerRows) {
    // In the first case the swap drops a 0 into the gap of "0 0 2 0 0", which makes five in a row
    // and so a multicolour: {4, 0, 5, 0, 6}. It beats the package on 4 against 3. In the last case
    // both swaps make plain runs of three, so the row decides, 7 against 1.
    for (const Ranked& c : std::vector<Ranked>{
             {"a multicolour at the bottom over a package of a six-piece T at the top",
              R"("3 1 5 3 4 5 3 4", "1 2 1 1 5 3 4 5", "5 1 4 5 3 4 5 3", "3 1 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 0 5 3 4 5 3", "0 0 2 0 0 5 3 4", "4 5 3 4 5 3 4 5")",
              {},
              {2, 5, 2, 6},
              {4, 0, 5, 0, 6},
              {1, 0, 1, 1},
              {3, 0, 5, 0, 1}},
             {"a package at the top over a striped piece at the bottom",
              R"("3 4 5 3 4 5 3 4", "1 1 2 1 5 3 4 5", "5 3 1 5 3 4 5 3", "3 4 1 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 0 5 3 4 5 3", "0 0 2 0 4 5 3 4", "4 5 3 4 5 3 4 5")",
              {},
              {2, 1, 3, 1},
              {3, 0, 5, 0, 1},
              {2, 5, 2, 6},
              {2, 0, 4, 0, 6}},
             {"a striped piece at the top over a marmalade at the bottom",
              R"("3 4 0 3 4 5 3 4", "0 0 2 0 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 2 2", "3 4 5 3 4 5 2 1", "4 5 3 4 5 3 1 2")",
              Marmalade,
              {2, 0, 2, 1},
              {2, 0, 4, 0, 1},
              {7, 6, 7, 7},
              {1, 0, 4, 0, 7}},
             {"a marmalade at the top over a plain run at the bottom",
              R"("2 2 5 3 4 5 3 4", "2 1 3 4 5 3 4 5", "1 2 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 0 0 2", "4 5 3 4 5 3 4 0")",
              Marmalade,
              {1, 1, 1, 2},
              {1, 0, 4, 0, 2},
              {7, 6, 7, 7},
              {0, 0, 3, 0, 7}},
             {"of two plain runs, the lower one",
              RedHighPurpleLow,
              {},
              {7, 6, 7, 7},
              {0, 0, 3, 0, 7},
              {2, 0, 2, 1},
              {0, 0, 3, 0, 1}},
         }) {
        SCOPED_TRACE(c.what);
        ExpectBest(c);
    }
}

// A pair the game combines makes no run, yet sets off both of its pieces; a pair it does not combine
// counts by its run alone.
TEST_F(BestSwapTest, APairOfSpecialsRanksByThePiecesItSetsOff) {
    // The pairs stand in the first two cells of the top row, or one above the other for the
    // multicolour with a plain piece. Two striped pieces give {2, 2, 0, 0, 0}, which beats a run
    // of three at {0, 0, 3, 0, 7} on the first number although the pair has no run and the higher
    // row. Two multicolours tie with one on the first 4, and the second number decides. The time
    // bomb pair counts as a plain run and loses by its row.
    for (const Ranked& c : std::vector<Ranked>{
             {"two striped pieces at the top over a plain run at the bottom",
              R"("H0 V1 5 3 4 5 3 4", "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 1 1 2", "4 5 3 4 5 3 4 1")",
              {},
              {0, 0, 1, 0},
              {2, 2, 0, 0, 0},
              {7, 6, 7, 7},
              {0, 0, 3, 0, 7}},
             {"a package with a striped piece at the top over a striped piece made at the bottom",
              R"("P0 H1 5 3 4 5 3 4", "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 1 1 2 1 4", "4 5 3 4 5 1 4 5")",
              {},
              {0, 0, 1, 0},
              {3, 2, 0, 0, 0},
              {5, 6, 5, 7},
              {2, 0, 4, 0, 7}},
             {"a multicolour with a plain piece at the top over a package made at the bottom",
              R"("M 4 5 3 4 5 3 4", "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "1 1 2 1 3 4 5 3", "3 4 1 3 4 5 3 4", "4 5 1 4 5 3 4 5")",
              {},
              {0, 0, 0, 1},
              {4, 0, 0, 0, 1},
              {2, 5, 3, 5},
              {3, 0, 5, 0, 5}},
             {"two multicolours at the top over a multicolour with a plain piece at the bottom",
              R"("M M 5 3 4 5 3 4", "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4", "4 5 3 4 5 3 4 M")",
              {},
              {0, 0, 1, 0},
              {4, 4, 0, 0, 0},
              {7, 6, 7, 7},
              {4, 0, 0, 0, 7}},
             {"a time bomb with a striped piece, which stands by its run and sets nothing off, over a lower "
              "run",
              R"("T0 H1 0 0 4 5 3 4", "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 5 3 4",
                 "4 5 3 4 5 3 4 5", "5 3 4 5 3 4 5 3", "3 4 5 3 4 1 1 2", "4 5 3 4 5 3 4 1")",
              {},
              {7, 6, 7, 7},
              {0, 0, 3, 0, 7},
              {0, 0, 1, 0},
              {0, 0, 3, 0, 0}},
         }) {
        SCOPED_TRACE(c.what);
        ExpectBest(c);
        // An ASSERT in ExpectBest leaves that helper alone and not the test, so without this check
        // the loop would go on to swap on a board that may not have opened.
        if (HasFailure()) return;
        // The game plays the chosen pair as a turn of its own.
        const int movesBefore = Scripts::Core::LevelManager::THIS->moveID;
        // Played last, because a real swap changes the board that the outcomes were measured on.
        ASSERT_TRUE(Swap(c.best));
        EXPECT_EQ(Scripts::Core::LevelManager::THIS->moveID, movesBefore + 1);
    }
}

TEST_F(BestSwapTest, PiecesATargetStillWantsComeBeforeALowerRow) {
    // The same board as the last case of the first test, where the lower purple run wins. Here the
    // level collects 20 red pieces, so the only thing that changes is what the target wants.
    ASSERT_TRUE(OpenLevelJson(R"({"version": 1, "limitType": "MOVES", "limit": 50, "colorLimit": 6,
        "stars": [100000, 200000, 300000], "target": "CollectItems",
        "targets": [{"type": "CollectItems", "count": 20, "sprites": ["item_red"]}],
        "subTargets": [{"template": "Item", "count": 20, "extraObject": "item_red"}],
        "fields": [{)" + Board(RedHighPurpleLow) +
                              "}]}"));
    EXPECT_EQ(BestSwap::Choose(*this, AcceptedSwaps()), (Move{2, 0, 2, 1}));
    // All three reds count towards the target, since 20 are still missing. The fourth number is
    // therefore 3 against 0 for purple, and it is weighed before the row, so row 1 wins over row
    // 7.
    EXPECT_EQ(BestSwap::OutcomeOf(*this, {2, 0, 2, 1}), (SwapOutcome{0, 0, 3, 3, 1}));
    EXPECT_EQ(BestSwap::OutcomeOf(*this, {7, 6, 7, 7}), (SwapOutcome{0, 0, 3, 0, 7}));
}

}  // namespace Brisvale::Tests
