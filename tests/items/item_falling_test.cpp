// Falling and refill: straight falls, diagonal slides, teleports, fall directions, enter points, blockers.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"
#include "support/board_fixture.h"
#include "system/game_blocker.h"

namespace Brisvale::Tests {

using Platform::Ref;
using Platform::Vector3;
using Scripts::Items::Item;

namespace {

using At = std::pair<int, int>;  // (column, row)

// The tests share one pattern: open a small authored board, record which piece sits in which cell,
// empty some cells, run frames until the board is still, then compare pieces by identity rather
// than by colour. Rows count downward from the top, while world height falls as the row grows.
class ItemFallingTest : public BoardFixture {
protected:
    // These boards hold no move; the field is never reshuffled, so the authored colours stay.
    bool Open(std::string_view field, int colorLimit = 5) {
        // The field text is spliced in after a trailing comma, so it has to be a non-empty list of
        // JSON members without enclosing braces.
        WriteLevel(1, LevelJson(std::string(R"("noRegenLevel": true, )") + std::string(field), colorLimit));
        return OpenLevel(1);
    }

    // Every piece of the board by its cell.
    std::map<At, Ref<Item>> Pieces(int cols, int rows) const {
        // Empty cells get no entry. Looking one up with at() therefore throws, and comparing two
        // maps also compares which cells are empty.
        std::map<At, Ref<Item>> pieces;
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (Item* piece = Piece(col, row)) pieces[{col, row}] = piece;
        return pieces;
    }

    Vector3 CellPosition(int col, int row) const { return Cell(col, row)->transform().position(); }

    // Destroys the pieces of the cells at once, the way a match does.
    void Destroy(std::initializer_list<At> cells) {
        // No frame runs between the calls, so the first fall step already sees all the listed
        // cells emptied.
        for (const auto& [col, row] : cells) {
            Item* piece = Piece(col, row);
            ASSERT_TRUE(piece) << col << "," << row;
            piece->DestroyItem();
        }
    }
};

// Columns 0 and 2 differ in colour in each row, so no piece arriving in column 1 can complete a
// line of three across while the outer columns stay put.
constexpr const char* TallField = R"("maxRows": 6, "maxCols": 3,
    "blocks": ["o o o", "o o o", "o o o", "o o o", "o o o", "o o o"],
    "items": ["0 1 2", "3 4 0", "1 2 3", "4 0 1", "2 3 4", "0 1 2"])";

}  // namespace

TEST_F(ItemFallingTest, APieceCrossesSeveralEmptyCellsInOneUnbrokenFall) {
    ASSERT_TRUE(Open(TallField));
    const auto before = Pieces(3, 6);
    Ref<Item> lowest = Piece(1, 2);
    // This leaves three empty cells under (1,2), so its piece has to travel from row 2 to row 5,
    // the distance the samples below measure.
    Destroy({{1, 3}, {1, 4}, {1, 5}});

    struct Sample {
        float height;
        bool falling;
    };
    std::vector<Sample> samples;
    const float target = CellPosition(1, 5).y;
    // The stop condition doubles as the recorder: it stores a sample on each check before asking
    // whether the board is still.
    ASSERT_TRUE(driver().RunUntil(
        [&] {
            if (lowest) samples.push_back({lowest->transform().position().y, lowest->falling});
            return IsStill();
        },
        60 * 30));
    const auto after = Pieces(3, 6);
    // The three survivors keep their order and shift by three: row 0 goes to 3, row 1 to 4 and row
    // 2 to 5.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(after.at({1, row + 3}), before.at({1, row})) << "row " << row;
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(before.at({1, row}) == after.at({1, row})) << "new piece " << row;
    // The outer columns must be untouched, which rules out a diagonal slide into the emptied
    // column.
    for (int col : {0, 2})
        for (int row = 0; row < 6; ++row) EXPECT_EQ(after.at({col, row}), before.at({col, row}));

    // From its first move to its arrival the piece stays in one fall: it never lands on the way, and a
    // new leg costs it at most the one frame in which the leg starts.
    size_t start = 0;
    while (start + 1 < samples.size() && samples[start + 1].height == samples[start].height) ++start;
    // Here start is the last sample at the resting height. The search stops at the first sample
    // within 0.01 of the target, so a tiny offset still counts as arrival.
    size_t arrival = start;
    while (arrival < samples.size() && samples[arrival].height > target + 0.01f) ++arrival;
    // Without an arrival the index equals the sample count, and the loop below would read past the
    // end.
    ASSERT_LT(arrival, samples.size()) << "the piece never reached its cell";
    for (size_t k = start + 1; k <= arrival; ++k) {
        EXPECT_LE(samples[k].height, samples[k - 1].height) << "frame " << k;
        // The arrival sample is exempt because the piece may already have landed by the time it is
        // taken.
        EXPECT_TRUE(samples[k].falling || k == arrival) << "frame " << k;
        // Comparing with the sample two back allows one still frame but not two. Heights 5.2, 5.0,
        // 5.0, 4.8 pass, while 5.0 three times in a row fails. The guard keeps the unsigned index
        // from wrapping.
        if (k >= 2) {
            EXPECT_LT(samples[k].height, samples[k - 2].height) << "stood still two frames at " << k;
        }
    }
}

TEST_F(ItemFallingTest, ABlockedColumnIsRefilledByADiagonalSlideFromTheNeighbours) {
    ASSERT_TRUE(Open(R"("maxRows": 4, "maxCols": 3,
        "legend": {"X": ["EmptySquare", "UndestrBlock"]},
        "blocks": ["o o o", "o X o", "o o o", "o o o"],
        "items": ["0 1 2", "3 _ 4", "1 2 3", "4 0 1"])"));
    const auto before = Pieces(3, 4);
    // none
    Destroy({{1, 3}});
    ASSERT_TRUE(RunUntilStill());

    EXPECT_EQ(Piece(1, 3), before.at({1, 2}).get()) << "the piece under the block falls straight";
    ASSERT_TRUE(Piece(1, 2)) << "the cell under the block can only be reached sideways";
    // Either upper neighbour may supply the piece, so the test accepts both and then checks the
    // column that actually gave one up.
    const bool fromLeft = Piece(1, 2) == before.at({0, 1}).get();
    const bool fromRight = Piece(1, 2) == before.at({2, 1}).get();
    EXPECT_TRUE(fromLeft || fromRight);
    EXPECT_TRUE(Piece(fromLeft ? 0 : 2, 1)) << "the column the piece left is refilled";
}

TEST_F(ItemFallingTest, ACellHasABarrierBeforeItWhenItsOwnColumnCannotRefillIt) {
    ASSERT_TRUE(Open(R"("maxRows": 4, "maxCols": 3,
        "legend": {"X": ["EmptySquare", "UndestrBlock"]},
        "blocks": ["o o o", "o X o", "o o o", "o o o"],
        "items": ["0 1 2", "3 _ 4", "1 2 3", "4 0 1"])"));
    // One piece answers for all the cells in the table, so the expected result follows the cell
    // passed in, not the place where the piece stands.
    Item* piece = Piece(0, 0);
    struct Case {
        At cell;
        bool barrier;
    };
    // Cells (1,2) and (1,3) lie below the block on (1,1), while (0,2) and (2,3) have open columns
    // above them. The top cell (0,0) has no cell before it and also counts as having a barrier.
    for (const Case& c : {Case{{1, 2}, true}, Case{{1, 3}, true}, Case{{0, 2}, false}, Case{{2, 3}, false},
                          Case{{0, 0}, true}}) {
        EXPECT_EQ(piece->GetBarrierBefore(Cell(c.cell.first, c.cell.second)), c.barrier)
            << c.cell.first << "," << c.cell.second;
    }
}

// A pooled piece destroyed on its way in comes back with the mark of a fall it never finished.
TEST_F(ItemFallingTest, APieceStillMarkedAsJustCreatedFallsWhenTheCellBelowEmpties) {
    ASSERT_TRUE(Open(R"("maxRows": 4, "maxCols": 3,
        "blocks": ["o o o", "o o o", "o o o", "o o o"],
        "items": ["0 1 2", "3 4 0", "1 2 3", "4 0 1"])"));
    Ref<Item> marked = Piece(1, 2);
    // The mark is set before the cell below is emptied, so it is already in place when the piece
    // has to decide whether to fall.
    marked->SetJustCreatedItem(true);
    Destroy({{1, 3}});
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(Piece(1, 3), marked.get());
    EXPECT_FALSE(marked->needFall);
    EXPECT_FALSE(marked->JustCreatedItem());
}

TEST_F(ItemFallingTest, NoPieceSlidesIntoAColumnItsOwnPiecesRefill) {
    ASSERT_TRUE(Open(R"("maxRows": 4, "maxCols": 3,
        "blocks": ["o o o", "o o o", "o o o", "o o o"],
        "items": ["0 1 2", "3 4 0", "1 2 3", "4 0 1"])"));
    const auto before = Pieces(3, 4);
    // The piece on (1,2) is diagonally above the emptied (0,3) and would be the one to slide, but
    // (0,2) can drop straight in.
    Destroy({{0, 3}});
    ASSERT_TRUE(RunUntilStill());
    const auto after = Pieces(3, 4);
    for (int col : {1, 2})
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(after.at({col, row}), before.at({col, row})) << col << "," << row;
    // Row 0 is left out because it now holds a new piece; the others moved down by one.
    for (int row = 1; row < 4; ++row) EXPECT_EQ(after.at({0, row}), before.at({0, row - 1})) << row;
}

TEST_F(ItemFallingTest, AFallThroughATeleportReappearsAboveTheExitAndDropsIn) {
    ASSERT_TRUE(Open(R"("maxRows": 5, "maxCols": 3,
        "blocks": ["o o o", "o o o", ". . .", "o o o", "o o o"],
        "items": ["0 1 2", "3 4 0", "_ _ _", "1 2 3", "4 0 1"],
        "teleports": [{"from": [0, 1], "to": [0, 3]}, {"from": [1, 1], "to": [1, 3]},
                      {"from": [2, 1], "to": [2, 3]}])"));
    const auto before = Pieces(3, 5);
    Ref<Item> traveller = Piece(1, 1);
    const float entrance = CellPosition(1, 1).y;
    // The 1.2 stands for one cell of height, so this is the level of the empty row 2, one cell
    // above the exit.
    const float aboveExit = CellPosition(1, 3).y + 1.2f;
    // Emptying the bottom cell starts a chain: (1,3) drops to (1,4), (1,1) teleports to (1,3),
    // (1,0) drops to (1,1), and a new piece fills (1,0).
    Destroy({{1, 4}});

    bool crossedTheGap = false;
    bool seenAboveExit = false;
    ASSERT_TRUE(driver().RunUntil(
        [&] {
            if (traveller) {
                const float y = traveller->transform().position().y;
                // The flag covers heights strictly between the entrance and the reappearing point.
                // The 0.1 margins keep those two legitimate positions from setting it, and once
                // set it stays set.
                crossedTheGap = crossedTheGap || (y < entrance - 0.1f && y > aboveExit + 0.1f);
                seenAboveExit = seenAboveExit || std::abs(y - aboveExit) < 0.05f;
            }
            return IsStill();
        },
        60 * 30));
    EXPECT_FALSE(crossedTheGap) << "the piece jumps instead of gliding across the gap";
    EXPECT_TRUE(seenAboveExit) << "it reappears one cell above the exit";
    EXPECT_EQ(Piece(1, 4), before.at({1, 3}).get());
    EXPECT_EQ(Piece(1, 3), traveller.get());
    EXPECT_EQ(Piece(1, 1), before.at({1, 0}).get());
    EXPECT_TRUE(Piece(1, 0));
}

TEST_F(ItemFallingTest, PiecesFlowAlongTheFallDirectionOfTheirCells) {
    // Each case empties the last cell of the middle line and expects its two other pieces to
    // advance by one, with a new piece at the upstream end. For "left", emptying (0,1) moves (1,1)
    // to (0,1) and (2,1) to (1,1), and the new piece arrives on (2,1).
    struct Case {
        const char* name;
        const char* direction;
        const char* enterPoints;
        At emptied;
        std::vector<std::pair<At, At>> moves;  // from, to
        At entered;
    };
    const Case cases[] = {
        {"down", "[0, -1]", "[[0, 0], [1, 0], [2, 0]]", {1, 2}, {{{1, 1}, {1, 2}}, {{1, 0}, {1, 1}}}, {1, 0}},
        {"up", "[0, 1]", "[[0, 2], [1, 2], [2, 2]]", {1, 0}, {{{1, 1}, {1, 0}}, {{1, 2}, {1, 1}}}, {1, 2}},
        {"left", "[-1, 0]", "[[2, 0], [2, 1], [2, 2]]", {0, 1}, {{{1, 1}, {0, 1}}, {{2, 1}, {1, 1}}}, {2, 1}},
        {"right", "[1, 0]", "[[0, 0], [0, 1], [0, 2]]", {2, 1}, {{{1, 1}, {2, 1}}, {{0, 1}, {1, 1}}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Directions are given per cell, so all nine cells get an entry; the emptiness test puts a
        // comma before each one but the first. Their y axis points up, which is why "down" is [0,
        // -1].
        std::string directions;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                directions += std::string(directions.empty() ? "" : ", ") + "{\"cell\": [" +
                              std::to_string(col) + ", " + std::to_string(row) +
                              "], \"direction\": " + c.direction + "}";
        const std::string field = R"("maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"],
            "items": ["0 1 2", "1 2 0", "2 0 1"], "directions": [)" +
                                  directions + R"(], "enterPoints": )" + c.enterPoints;
        ASSERT_TRUE(Open(field));
        const auto before = Pieces(3, 3);
        Destroy({c.emptied});
        ASSERT_TRUE(RunUntilStill());
        const auto after = Pieces(3, 3);
        for (const auto& [from, to] : c.moves) EXPECT_EQ(after.at(to), before.at(from));
        // Checking for the entry first turns an unfilled enter point into a test failure instead
        // of an exception from at().
        ASSERT_TRUE(after.count(c.entered));
        EXPECT_FALSE(after.at(c.entered) == before.at(c.entered)) << "a new piece came in at the enter point";
    }
}

TEST_F(ItemFallingTest, AnEmptiedEnterPointHoldsANewPieceAtEveryFrameEnd) {
    ASSERT_TRUE(Open(R"("maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"],
        "items": ["0 1 2", "1 2 0", "2 0 1"])"));
    Ref<Item> old = Piece(1, 0);
    const float cellHeight = CellPosition(1, 0).y;
    Destroy({{1, 0}});
    bool replaced = false;
    float firstSeenAt = 0;
    // The loop steps frame by frame rather than running until still, so that the cell can be
    // inspected after each frame. It ends early only once the piece is replaced and the board has
    // settled.
    for (int frame = 0; frame < 60 * 5 && !(replaced && IsStill()); ++frame) {
        driver().RunFrame();
        Item* now = Piece(1, 0);
        ASSERT_TRUE(now) << "frame " << frame;
        // The old piece may still occupy the cell for some frames, so the height is taken only at
        // the first sight of a different one.
        if (!replaced && now != old.get()) {
            replaced = true;
            firstSeenAt = now->transform().position().y;
        }
    }
    ASSERT_TRUE(replaced);
    EXPECT_NEAR(firstSeenAt, cellHeight + 1.2f, 0.05f)
        << "a new piece enters from one cell above its enter point";
    // The loop can also end on its frame limit, so stillness is checked separately.
    EXPECT_TRUE(IsStill());
}

TEST_F(ItemFallingTest, AFallBlockerFreezesEveryFallUntilItIsGone) {
    ASSERT_TRUE(Open(TallField));
    const auto before = Pieces(3, 6);
    Ref<Item> moving = Piece(1, 2);
    Destroy({{1, 3}, {1, 4}, {1, 5}});
    const Vector3 start = moving->transform().position();
    // Waiting until the piece has moved more than 0.5 makes sure the blocker catches a fall in
    // progress, not pieces that have yet to start.
    ASSERT_TRUE(driver().RunUntil(
        [&] { return moving && Vector3::Distance(moving->transform().position(), start) > 0.5f; }, 60 * 5));

    Ref<Platform::GameObject> effect = Platform::GameObject::Create("effect");
    effect->AddComponent<Scripts::System::GameBlocker>();
    // The blocker gets one frame to take effect, and positions are recorded only afterwards, since
    // pieces may still move during that frame.
    driver().RunFrame();
    ASSERT_TRUE(Scripts::Core::LevelManager::THIS->StopFall());
    std::vector<std::pair<Ref<Item>, Vector3>> frozen;
    for (const auto& cell : Field()->squaresArray)
        if (Item* piece = cell ? cell->GetItem() : nullptr)
            frozen.emplace_back(piece, piece->transform().position());
    // Positions alone would miss a piece being reassigned to another cell while standing still, so
    // the cell-to-piece map is compared as well.
    const auto claims = Pieces(3, 6);
    driver().RunSeconds(1);
    for (const auto& [piece, position] : frozen) {
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->transform().position(), position) << piece->name();
    }
    EXPECT_EQ(Pieces(3, 6), claims) << "no claim changes while the blocker lives";

    // With the blocker gone the interrupted fall must resume and end as it would have without it,
    // rows 0 to 2 landing on rows 3 to 5.
    Platform::Object::Destroy(effect.get());
    ASSERT_TRUE(RunUntilStill());
    for (int row = 0; row < 3; ++row) EXPECT_EQ(Piece(1, row + 3), before.at({1, row}).get()) << row;
}

}  // namespace Brisvale::Tests
