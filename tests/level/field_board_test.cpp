// The field board: layout, NONE cells, enter points and fall sequences, the board queries, the dump, the
// level checks on placed pieces and block kinds, and a level opened end to end.
#include "level/field_board.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "blocks/teleport_director.h"
#include "blocks/test_board.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "headless/board_dump.h"
#include "items/item.h"
#include "level/board_level_checks.h"
#include "level/level_checks.h"
#include "level/level_file_reader.h"
#include "level/level_validator.h"
#include "level/loading_manager.h"
#include "platform/scene_manager.h"
#include "scenes/scenes.h"
#include "support/board_fixture.h"
#include "targets/target_catalogue_reader.h"

namespace Brisvale::Tests {
namespace {

using Platform::Vector2;
using Scripts::Blocks::Square;
using Scripts::Blocks::SquareTypes;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::BoardLevelChecks;
using Scripts::Level::FieldBoard;

// Joins width copies of token with single spaces and no trailing one, which is the form TestBoard
// takes a row in: Row(3) gives "o o o". A width of 0 gives an empty string.
std::string Row(int width, const char* token = "o") {
    std::string row;
    for (int c = 0; c < width; ++c) {
        if (c > 0) row += ' ';
        row += token;
    }
    return row;
}

// Turns cell references into (col, row) pairs in the same order, so a whole list can be compared
// at once. A null reference becomes (-1, -1), which keeps holes in the list visible instead of
// dropping them.
std::vector<std::pair<int, int>> Cells(const std::vector<Platform::Ref<Square>>& squares) {
    std::vector<std::pair<int, int>> cells;
    for (const auto& square : squares)
        cells.emplace_back(square ? square->col : -1, square ? square->row : -1);
    return cells;
}

// Even and odd widths are both needed. A chequer taken from the parity of a running index r *
// width + c passes on odd widths but fails on even ones: with width 4, cells (0,0) and (0,1) have
// indices 0 and 4, so they would share a sprite.
TEST(FieldBoardTest, ChequerAlternatesAlongRowsAndColumnsForEveryWidth) {
    for (int width : {2, 3, 4, 5}) {
        SCOPED_TRACE(width);
        TestBoard test(std::vector<std::string>(3, Row(width)));
        test.Build();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < width; ++c) {
                // Each cell is compared only with its right and lower neighbour. That covers every
                // adjacent pair once, and the two bounds checks keep the last column and row from
                // looking past the board.
                if (c + 1 < width) {
                    EXPECT_NE(test.Sprite(c, r), test.Sprite(c + 1, r)) << c << "," << r;
                }
                if (r + 1 < 3) {
                    EXPECT_NE(test.Sprite(c, r), test.Sprite(c, r + 1)) << c << "," << r;
                }
            }
    }
}

// Pins the geometry other code relies on: cells stand 1.2 apart, columns grow to the right and
// rows grow downwards, so row 1 has a smaller y than row 0.
TEST(FieldBoardTest, CellsAreLaidOutByColumnAndRowAroundACentredPivot) {
    TestBoard test({"o o o", "o o o"});
    FieldBoard& board = test.Build();
    const Platform::Vector3 first = test.Cell(0, 0)->transform().position();
    const Platform::Vector3 last = test.Cell(2, 1)->transform().position();
    EXPECT_FLOAT_EQ(last.x - first.x, 2 * 1.2f);
    EXPECT_FLOAT_EQ(first.y - last.y, 1.2f);
    // The board's position lies midway between the first and last column in x, while its y stays
    // 0.
    EXPECT_FLOAT_EQ(board.GetPosition().y, 0);
    EXPECT_FLOAT_EQ(board.GetPosition().x, (first.x + last.x) / 2);
    EXPECT_FLOAT_EQ(board.transform().position().z, 0);
    // The rectangle runs from cell position to cell position, not around the outer edges: three
    // columns give two steps of 1.2, so the width is 2.4, and two rows give a single step of 1.2.
    const Platform::Rect rect = board.GetFieldRect();
    EXPECT_FLOAT_EQ(rect.x, first.x);
    EXPECT_FLOAT_EQ(rect.width, 2.4f);
    EXPECT_FLOAT_EQ(rect.height, 1.2f);
    test.driver.RunFrame();
    EXPECT_EQ(test.Cell(1, 1)->name(), "Square_1_1");
}

// Two sources can make a cell NONE. With layers present the last one decides, so NONE wins over a
// legacy SolidBlock; with an empty layer list the legacy block decides. Either way the Square
// object still exists, with its renderer off and no sub-squares, so lookups by column and row keep
// working.
TEST(FieldBoardTest, ANoneDescriptionMakesAHiddenNoneCell) {
    struct Case {
        const char* name;
        std::vector<SquareTypes> layers;
        SquareTypes legacyBlock;
        bool none;
    };
    const Case cases[] = {
        {"last layer NONE over a legacy block",
         {SquareTypes::EmptySquare, SquareTypes::NONE},
         SquareTypes::SolidBlock,
         true},
        {"legacy block NONE", {}, SquareTypes::NONE, true},
        {"a plain cell", {SquareTypes::EmptySquare}, SquareTypes::EmptySquare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard test({"o o"});
        auto& description = test.Desc(1, 0);
        // Whatever the layout string put into the cell is dropped first, so the case's own layers
        // and legacy block are the only input.
        description.blocks.clear();
        for (SquareTypes type : c.layers) description.blocks.emplace_back(type);
        description.block = c.legacyBlock;
        test.Build();
        Square* cell = test.Cell(1, 0);
        EXPECT_EQ(cell->IsNone(), c.none);
        EXPECT_EQ(cell->gameObject()->GetComponent<Platform::SpriteRenderer>()->enabled(), !c.none);
        EXPECT_TRUE(cell->subSquares.empty());
    }
}

// An out-of-range request has two answers. With safe set, each coordinate is pulled to the nearest
// edge, so (1,-4) becomes (1,0) and (3,1) becomes (2,1) on this 3 x 2 board. Without it the result
// is null, which callers have to check.
TEST(FieldBoardTest, GetSquareClampsOnlyWhenSafe) {
    TestBoard test({"o o o", "o o o"});
    FieldBoard& board = test.Build();
    struct Case {
        int col, row;
        bool safe;
        std::pair<int, int> expected;  // (-1, -1): no cell
    };
    const Case cases[] = {
        {-1, 0, true, {0, 0}},   {-1, 0, false, {-1, -1}}, {3, 1, true, {2, 1}},  {3, 1, false, {-1, -1}},
        {0, 2, false, {-1, -1}}, {1, -4, true, {1, 0}},    {2, 1, false, {2, 1}},
    };
    for (const Case& c : cases) {
        Square* found = board.GetSquare(c.col, c.row, c.safe);
        std::pair<int, int> at = found ? std::pair(found->col, found->row) : std::pair(-1, -1);
        EXPECT_EQ(at, c.expected) << c.col << "," << c.row << (c.safe ? " safe" : "");
    }
    // A fractional position goes to the nearest cell in each axis: 1.4 gives column 1 and 0.6
    // gives row 1. Cutting off the fraction would give (1,0) instead.
    EXPECT_EQ(board.GetSquare(Vector2(1.4f, 0.6f)), test.Cell(1, 1));
    // The segment covers columns 1 to 3 and rows 0 to 1, both ends included, row by row. Column 3
    // lies outside the board and comes back as a null entry, not clamped to column 2, so the list
    // keeps its regular shape.
    EXPECT_EQ(Cells(board.GetFieldSeqment({1, 0, 3, 1})),
              (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {-1, -1}, {1, 1}, {2, 1}, {-1, -1}}));
}

// The flag sits on the gap at (0,1), yet the cells below still name (0,0) as their enter square.
// The search upwards has to step over the NONE cell in spite of its flag.
TEST(FieldBoardTest, AnEnterPointOnANoneCellIsPassedBy) {
    TestBoard test({"o", ".", "o", "o"});
    test.Desc(0, 1).enterSquare = true;
    test.Build();
    EXPECT_EQ(test.Cell(0, 0)->enterSquare.get(), test.Cell(0, 0));
    EXPECT_EQ(test.Cell(0, 2)->enterSquare.get(), test.Cell(0, 0));
    EXPECT_EQ(test.Cell(0, 3)->enterSquare.get(), test.Cell(0, 0));
}

// Both obstacles cut the lower cells off from the enter point, but they differ in how far the
// sequence reaches. Sequences are listed bottom first, so the front is the lowest cell and the
// back is the head.
TEST(FieldBoardTest, AChainBelowAnObstacleFormsItsOwnSequence) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        TestBoard::Legend legend;
    };
    const Case cases[] = {
        {"below a NONE gap", {"o", ".", "o", "o"}, {}},
        {"below an undestroyable block", {"o", "U", "o", "o"}, {{"U", {SquareTypes::UndestrBlock}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard test(c.rows, c.legend);
        FieldBoard& board = test.Build();
        const auto sequences = board.GetSquareSequence();
        // The chain is picked by its front, the bottom cell (0,3), because the order of the
        // sequences among themselves is not part of what is tested.
        auto chain = std::find_if(sequences.begin(), sequences.end(), [&](const auto& s) {
            return !s.empty() && s.front().get() == test.Cell(0, 3);
        });
        ASSERT_NE(chain, sequences.end());
        // A NONE gap ends the chain at row 2, just below it. The undestroyable block is itself a
        // cell of the column, so there the sequence runs on through it up to row 0.
        EXPECT_EQ(chain->back()->row, c.legend.empty() ? 2 : 0)
            << "the head is the topmost cell of the chain";
        // Order counts upwards from the bottom of the flow: 0 for the lowest cell, 1 for the one
        // above it.
        EXPECT_EQ(test.Cell(0, 3)->orderInSequence, 0);
        EXPECT_EQ(test.Cell(0, 2)->orderInSequence, 1);
        // Holds in both cases, even where the sequence reaches the enter point's row. Belonging to
        // a sequence that contains row 0 does not mean that pieces can arrive from there.
        EXPECT_FALSE(test.Cell(0, 2)->linkedEnterSquare);
        EXPECT_FALSE(test.Cell(0, 3)->linkedEnterSquare);
        // The upstream list starts with the nearest cell, (0,2), and not with the head of the
        // chain.
        EXPECT_EQ(Cells(test.Cell(0, 3)->sequenceBeforeThisSquare).front(), std::pair(0, 2));
    }
}

TEST(FieldBoardTest, SequencesFollowFallDirectionsAndTeleportsBottomFirst) {
    // Row 0 flows right into a teleport at its end that leads to the top of column 0 of row 1.
    TestBoard test({"o o o", "o o o"});
    // After these lines (0,0) is the only cell whose enter flag has not been cleared, so the rest
    // of the path can be fed only through the flow to the right and the teleport.
    for (int c = 0; c < 3; ++c) test.Desc(c, 0).direction = Vector2::right();
    for (int c = 0; c < 3; ++c) test.Desc(c, 1).enterSquare = false;
    test.Desc(2, 0).teleportCoordinatesLinked = {0, 1};
    for (int c = 1; c < 3; ++c) test.Desc(c, 0).enterSquare = false;
    FieldBoard& board = test.Build();
    // The teleport replaces the ordinary successor: (2,0) leads to (0,1), and (0,1) remembers
    // where its pieces come from. The link is set on the source cell only, and the build fills in
    // both ends.
    EXPECT_EQ(test.Cell(2, 0)->nextSquare.get(), test.Cell(0, 1));
    EXPECT_EQ(test.Cell(0, 1)->teleportOrigin.get(), test.Cell(2, 0));
    EXPECT_EQ(test.Cell(0, 0)->sequence.size(), 4u);
    // Pieces travel (0,0), (1,0), (2,0), then (0,1). The sequence lists the same four cells from
    // the end of the flow back to its start, so (1,0) stands at index 2, which is also its
    // orderInSequence.
    EXPECT_EQ(Cells(test.Cell(0, 0)->sequence),
              (std::vector<std::pair<int, int>>{{0, 1}, {2, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(test.Cell(1, 0)->orderInSequence, 2);
    // The cell's own enter flag is off, but it still counts as linked, because following the flow
    // backwards through the teleport and along row 0 ends at (0,0).
    EXPECT_TRUE(test.Cell(0, 1)->linkedEnterSquare);
    EXPECT_EQ(test.Cell(0, 1)->enterSquare.get(), test.Cell(0, 0));
    EXPECT_EQ(test.Cell(1, 0)->GetReverseDirection(), Vector2::left());
    // Both ends carry a teleport object and only isEntrance tells them apart. The assertion guards
    // the two dereferences below.
    ASSERT_TRUE(test.Cell(2, 0)->teleport && test.Cell(0, 1)->teleport);
    EXPECT_TRUE(test.Cell(2, 0)->teleport->isEntrance);
    EXPECT_FALSE(test.Cell(0, 1)->teleport->isEntrance);
    // Row 1 is the lowest row, so its first cell opens the bottom row even though the flow enters
    // it sideways through a teleport.
    EXPECT_EQ(board.GetBottomRow().front().get(), test.Cell(0, 1));
}

// The cells form a ring: (0,0) falls to (0,1), which teleports back to (0,0). A walk along
// nextSquare that did not notice a cell it had already visited would not end, so the sequence has
// to stop after two cells.
TEST(FieldBoardTest, TeleportsThatLeadBackEndTheirSequence) {
    TestBoard test({"o", "o"});
    test.Desc(0, 1).teleportCoordinatesLinked = {0, 0};
    FieldBoard& board = test.Build();
    EXPECT_EQ(test.Cell(0, 1)->nextSquare.get(), test.Cell(0, 0));
    const auto sequences = board.GetSquareSequence();
    ASSERT_FALSE(sequences.empty());
    EXPECT_EQ(sequences.front().size(), 2u);
}

TEST(FieldBoardTest, GetRandomItemsDrawsDistinctPlainPiecesUpToWhatThereIs) {
    TestBoard test({"o o o o o"});
    test.Build();
    // Only these three may be drawn. The package is a special piece and the fifth one is already
    // being destroyed, so both have to be left out.
    Item* plain[] = {test.Place(0, 0, 0), test.Place(1, 0, 1), test.Place(2, 0, 2)};
    test.Place(3, 0, 3, ItemsTypes::PACKAGE);
    test.Place(4, 0, 4)->destroying = true;
    const std::set<Item*> plainSet(std::begin(plain), std::end(plain));
    struct Case {
        int count;
        std::size_t expected;
    };
    // Asking for 10 yields the three there are, and 0 or a negative count yields an empty list
    // instead of an error.
    for (const Case& c : {Case{10, 3}, Case{3, 3}, Case{2, 2}, Case{0, 0}, Case{-1, 0}}) {
        auto drawn = test.board->GetRandomItems(c.count);
        // The set drops repeats, so equal sizes of the set and the drawn list prove that no piece
        // was drawn twice.
        std::set<Item*> distinct;
        for (const auto& piece : drawn) distinct.insert(piece.get());
        EXPECT_EQ(drawn.size(), c.expected) << c.count;
        EXPECT_EQ(distinct.size(), drawn.size()) << c.count;
        for (Item* piece : distinct) EXPECT_TRUE(plainSet.count(piece)) << c.count;
    }
    // All three come back, and not always in board order.
    bool reordered = false;
    // Asking for 5 returns all three pieces, so element 0 exists. The loop ends at the first draw
    // led by another piece; if each piece were equally likely to lead, twenty misses in a row
    // would have a chance of (1/3)^20, so a failure points to a fixed order.
    for (int draw = 0; draw < 20 && !reordered; ++draw)
        reordered = test.board->GetRandomItems(5)[0].get() != plain[0];
    EXPECT_TRUE(reordered);
}

// One board holds a piece for each filter: plain, striped, multicolour, being destroyed, caged by
// a wire and cut off. Each query below must return exactly its share, in board order.
TEST(FieldBoardTest, PieceQueriesFilterByKindColourAndState) {
    TestBoard test({"o o o o", "o . W o"}, {{"W", {SquareTypes::WireBlock}}});
    FieldBoard& board = test.Build();
    Item* red = test.Place(0, 0, 0);
    Item* striped = test.Place(1, 0, 0, ItemsTypes::VERTICAL_STRIPED);
    Item* multicolour = test.Place(2, 0, 1, ItemsTypes::MULTICOLOR);
    Item* dying = test.Place(3, 0, 0);
    dying->destroying = true;
    Item* caged = test.Place(2, 1, 2);
    Item* lonely = test.Place(0, 1, 3);
    // The border closes this cell on the left and below, and the restriction names its other two
    // sides, which leaves its piece without a neighbour to swap with.
    test.Cell(0, 1)->directionRestriction = {Vector2::up(), Vector2::right()};

    // Raw pointers make the comparison one of identity and order, not of equal colours or kinds.
    auto pieces = [](const std::vector<Platform::Ref<Item>>& items) {
        std::vector<Item*> raw;
        for (const auto& item : items) raw.push_back(item.get());
        return raw;
    };
    // Without arguments nothing is filtered: specials and the piece being destroyed are included,
    // row by row and left to right, so lonely at (0,1) comes before caged at (2,1).
    EXPECT_EQ(pieces(board.GetItems()),
              (std::vector<Item*>{red, striped, multicolour, dying, lonely, caged}));
    // The first argument leaves out specials and the last leaves out pieces being destroyed, so
    // striped, multicolour and dying are gone. The next call passes false last, and dying is back
    // while the excepted red is missing.
    EXPECT_EQ(pieces(board.GetItems(true, {}, true)), (std::vector<Item*>{red, lonely, caged}));
    const Platform::Ref<Item> except[] = {red};
    EXPECT_EQ(pieces(board.GetItems(true, except, false)), (std::vector<Item*>{dying, lonely, caged}));
    // The colour query keeps specials of that colour but skips dying, which also has colour 0.
    EXPECT_EQ(pieces(board.GetItemsByColor(0)), (std::vector<Item*>{red, striped}));
    EXPECT_EQ(pieces(board.GetAllExtaItems()), (std::vector<Item*>{striped, multicolour}));
    EXPECT_EQ(pieces(board.GetLonelyItemsOrCage()), (std::vector<Item*>{lonely, caged}));
}

// Being empty is not enough to be reported. A cell counts only if a piece can reach it from an
// enter point, so code that waits for the board to fill does not wait for a cell that stays empty.
TEST(FieldBoardTest, EmptyCellsAreThoseAnEnterPointCanReach) {
    TestBoard test({"o o o", "o S o", "o o o"}, {{"S", {SquareTypes::SolidBlock}}});
    FieldBoard& board = test.Build();
    // Fills each cell except the solid block in the middle, so the board starts with nothing to
    // refill and each later change shows up alone.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(c == 1 && r == 1)) test.Place(c, r, (c + r) % 3);
    EXPECT_TRUE(board.GetEmptySquares().empty());
    EXPECT_FALSE(board.HasEmptySquares());
    // Below the solid block nothing comes from the enter point.
    test.Cell(1, 2)->SetItem(nullptr);
    EXPECT_FALSE(test.Cell(1, 2)->AwaitsRefill());
    EXPECT_TRUE(board.GetEmptySquares().empty());
    // The cell at (1,2) is empty at this point, yet neither the list nor the quick check mentions
    // it.
    EXPECT_FALSE(board.HasEmptySquares());
    // The other two refill.
    for (auto [c, r] : {std::pair(0, 2), std::pair(2, 0)}) test.Cell(c, r)->SetItem(nullptr);
    // The result follows the board and not the order of clearing: (2,0) comes first although (0,2)
    // was emptied before it. The cell under the solid block is still empty and still missing.
    EXPECT_EQ(Cells(board.GetEmptySquares()), (std::vector<std::pair<int, int>>{{2, 0}, {0, 2}}));
    EXPECT_TRUE(board.HasEmptySquares());
    EXPECT_TRUE(test.Cell(2, 0)->AwaitsRefill());
    EXPECT_FALSE(test.Cell(0, 0)->AwaitsRefill());
}

// The target (0,3) lies beyond the solid block at row 2. The path is not refused; it is cut to the
// part a piece can really fall, start cell included.
TEST(FieldBoardTest, AFallPathRunsAlongFreeSuccessors) {
    TestBoard test({"o", "o", "S", "o"}, {{"S", {SquareTypes::SolidBlock}}});
    FieldBoard& board = test.Build();
    auto path = board.GetWaypoints(test.Cell(0, 0), test.Cell(0, 3), {});
    ASSERT_EQ(path.size(), 2u) << "stops before the solid block";
    EXPECT_EQ(path[0].square.get(), test.Cell(0, 0));
    EXPECT_EQ(path[1].square.get(), test.Cell(0, 1));
    // A waypoint's destination is the cell's own position, so a piece that finishes the path rests
    // exactly on its cell.
    EXPECT_EQ(path[1].destPosition, test.Cell(0, 1)->transform().position());
    // A start that is already the target gives an empty path, as does a null start, so callers
    // must check the size before they read a first waypoint.
    EXPECT_EQ(board.GetWaypoints(test.Cell(0, 1), test.Cell(0, 1), {}).size(), 0u);
    EXPECT_EQ(board.GetWaypoints(nullptr, test.Cell(0, 1), {}).size(), 0u);
}

// Layers are counted, not cells: two cells with two sugar layers each make 4. A kind may also be
// given with a dotted prefix, of which only the last part matters, and an unknown name counts 0.
TEST(FieldBoardTest, BlocksAreCountedByKindName) {
    TestBoard test({"S J", "o S"}, {{"S", {SquareTypes::SugarSquare, SquareTypes::SugarSquare}},
                                    {"J", {SquareTypes::JellyBlock}}});
    FieldBoard& board = test.Build();
    EXPECT_EQ(board.CountSquaresByType("SugarSquare"), 4);
    EXPECT_EQ(board.CountSquaresByType("Brisvale.Scripts.TargetScripts.JellyBlock"), 1);
    EXPECT_EQ(board.CountSquaresByType("Moon"), 0);
}

// Fixes the text format that other tests parse. A plain piece is its colour digit and a special is
// a letter followed by its colour, except the multicolour, which prints a bare M although it was
// placed with colour 4. An empty cell is "_" and a NONE cell is ".".
TEST(FieldBoardTest, DumpWritesTheBoardRowByRow) {
    TestBoard test({"o o o o .", "o o o o o", "o o o o o"});
    FieldBoard& board = test.Build();
    test.Place(0, 0, 3);
    test.Place(2, 0, 0, ItemsTypes::VERTICAL_STRIPED);
    test.Place(1, 1, 2, ItemsTypes::PACKAGE);
    test.Place(3, 1, 4, ItemsTypes::MULTICOLOR);
    test.Place(0, 2, 1, ItemsTypes::HORIZONTAL_STRIPED);
    test.Place(2, 2, 5, ItemsTypes::MARMALADE);
    test.Place(4, 2, 1, ItemsTypes::INGREDIENT);
    // No two pieces are neighbours, so no swap can stand and there is nothing to hint.
    EXPECT_EQ(Headless::BoardDump::Of(board),
              "3 _ V0 _ .\n"
              "_ P2 _ M _\n"
              "H1 _ R5 _ I1\n"
              "moves: 0\n"
              "hint: none\n");
    // Only the type field is changed, so the colours 3 and 0 stay and appear behind the new
    // letters. Eleven characters are exactly the first row, "S3 _ T0 _ .".
    test.Cell(0, 0)->GetItem()->currentType = ItemsTypes::SPIRAL;
    test.Cell(2, 0)->GetItem()->currentType = ItemsTypes::TimeBomb;
    EXPECT_EQ(Headless::BoardDump::Of(board).substr(0, 11), "S3 _ T0 _ .");
}

// ---- Level checks: room for a move, a block kind without a template, placed pieces that already match ----

class BoardLevelChecksTest : public ::testing::Test {
protected:
    // Copies each block template and the target catalogue into temporary resources, so that a test
    // can remove a template without touching the game's own. The checks are registered last, once
    // their content is in place.
    BoardLevelChecksTest() {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(BRISVALE_RESOURCE_DIR) / "Blocks"))
            resources.CopyFromGame("Blocks/" + entry.path().filename().string());
        resources.CopyFromGame("Levels/TargetEditorScriptable.json");
        BoardLevelChecks::Register();
    }
    // Registration is shared static state that outlives the fixture object, so it has to be undone
    // here or later tests would run with these checks as well.
    ~BoardLevelChecksTest() override { BoardLevelChecks::Unregister(); }

    // Every fault the validator prints for a level with this field, as "path: message".
    std::vector<std::string> Faults(const std::string& field, bool marmalade = false) {
        // The validator starts each line with the path it was given, so the same string is used to
        // call it and to strip the prefix below.
        const std::string file = (resources.Root() / "Levels" / "Level_7.json").string();
        // Apart from the field, the level is valid, so a good field yields an empty list and each
        // fault comes from the field under test. The file is written anew on every call, which
        // lets one test go through many cases.
        resources.Write("Levels/Level_7.json",
                        std::string(R"({"version": 1, "limitType": "MOVES", "limit": 9, "stars": [1, 2, 3],
                          "colorLimit": 5, "enableMarmalade": )") +
                            (marmalade ? "true" : "false") +
                            R"(, "targets": [{"type": "Stars", "count": 1}], "fields": [)" + field + "]}");
        auto catalogue = Scripts::TargetScripts::TargetSystem::TargetCatalogueReader::LoadResource();
        std::vector<std::string> faults;
        // Cuts off the file path and the two characters ": ", leaving "path: message". Temporary
        // directories therefore do not show up in the expected texts.
        for (const auto& line : Scripts::Level::LevelValidator::Validate(file, catalogue)) {
            EXPECT_TRUE(line.starts_with(file + ": ")) << line;
            faults.push_back(line.substr(file.size() + 2));
        }
        return faults;
    }

    // Constructed before the constructor body copies files into it, and destroyed only after the
    // destructor body has unregistered the checks.
    TempResources resources;
};

// The path depends on how the legend entry is written: a list is addressed by index, S[1], and an
// object by its key, W.obstacle. J uses a kind whose template is still there and must not be
// reported.
TEST_F(BoardLevelChecksTest, ABlockKindWithoutATemplateIsReportedWhereTheLegendNamesIt) {
    resources.Remove("Blocks/SolidBlock.json");
    resources.Remove("Blocks/WireBlock.json");
    const auto faults = Faults(
        R"({"maxRows": 2, "maxCols": 3, "legend": {"S": ["EmptySquare", "SolidBlock"], "J": ["JellyBlock"],
            "W": {"block": "SugarSquare", "obstacle": "WireBlock"}}, "blocks": ["S J W", "o o o"]})");
    EXPECT_EQ(
        faults,
        (std::vector<std::string>{
            "$.fields[0].legend.S[1]: the block kind SolidBlock has no block template (Blocks/SolidBlock)",
            "$.fields[0].legend.W.obstacle: the block kind WireBlock has no block template "
            "(Blocks/WireBlock)"}));
}

// The same fault has to stop loading for play, not just show up in a validation run: the loader
// returns null and logs the error with the file name.
TEST_F(BoardLevelChecksTest, ALevelWithAMissingBlockTemplateIsNotLoaded) {
    resources.Remove("Blocks/SolidBlock.json");
    resources.Write("Levels/Level_8.json",
                    R"({"version": 1, "limitType": "MOVES", "limit": 9, "stars": [1, 2, 3],
        "targets": [{"type": "Stars", "count": 1}],
        "fields": [{"maxRows": 2, "maxCols": 3, "legend": {"S": ["EmptySquare", "SolidBlock"]},
                    "blocks": ["S o o", "o o o"]}]})");
    // Declared before the load, because the capture has to be in place when the error is logged.
    Platform::LogCapture log;
    EXPECT_EQ(Scripts::Level::LoadingManager::LoadForPlay(8), nullptr);
    EXPECT_TRUE(
        log.ContainsError("Level_8.json: $.fields[0].legend.S[1]: the block kind SolidBlock has no block "
                          "template"));
}

// Only placed pieces of a known colour can form such a match, since the opening clean-up may
// recolour the random ones. The reported path names the items row in which the match begins, and
// the two cells are its ends or opposite corners.
TEST_F(BoardLevelChecksTest, PlacedPiecesThatAlreadyMatchAreReported) {
    struct Case {
        const char* name;
        const char* field;
        bool marmalade;
        std::vector<std::string> faults;
    };
    // Specials count with their colour, so "1 1 V1" and a column ending in T4 are matches. A V
    // without a digit gets a random colour and M has none, so neither can extend a run. A 2 x 2
    // block is a match only where marmalade is enabled.
    const Case cases[] = {
        {"three in a row",
         R"({"maxRows": 2, "maxCols": 4, "blocks": ["o o o o", "o o o o"], "items": ["_ 1 1 V1", "_ _ _ _"]})",
         false,
         {"$.fields[0].items[0]: cell [1, 0] to cell [3, 0]: the placed pieces of colour 1 make a row match "
          "that "
          "the opening clean-up cannot recolour"}},
        {"three in a column",
         R"({"maxRows": 3, "maxCols": 2, "blocks": ["o o", "o o", "o o"], "items": ["_ 4", "_ 4", "_ T4"]})",
         false,
         {"$.fields[0].items[0]: cell [1, 0] to cell [1, 2]: the placed pieces of colour 4 make a column "
          "match "
          "that the opening clean-up cannot recolour"}},
        {"a border between opposite directions parts them",
         R"({"maxRows": 2, "maxCols": 3, "blocks": ["o o o", "o o o"], "items": ["2 2 2", "_ _ _"],
             "directions": [{"cell": [2, 0], "direction": [0, 1]}], "enterPoints": [[0, 0], [1, 0], [2, 0]]})",
         false,
         {}},
        {"random colours, a multicolour and a gap break the run",
         R"({"maxRows": 1, "maxCols": 7, "blocks": ["o o o o o . o"], "items": ["V 3 3 M 3 _ 3"]})",
         false,
         {}},
        {"a 2 x 2 block on a level without marmalade",
         R"({"maxRows": 2, "maxCols": 3, "blocks": ["o o o", "o o o"], "items": ["0 0 _", "0 0 _"]})",
         false,
         {}},
        {"a 2 x 2 block on a level with marmalade",
         R"({"maxRows": 2, "maxCols": 3, "blocks": ["o o o", "o o o"], "items": ["0 0 _", "0 0 _"]})",
         true,
         {"$.fields[0].items[0]: cell [0, 0] to cell [1, 1]: the placed pieces of colour 0 make a 2 x 2 "
          "block that "
          "the opening clean-up cannot recolour"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list of expected faults means that the validator found nothing at all wrong
        // with the level, not merely no match.
        EXPECT_EQ(Faults(c.field, c.marmalade), c.faults);
    }
}

// A swap must bring the third piece in from outside the run. Four cells in a row are enough: "1 1
// 2 1" becomes "1 1 1 2" by swapping the last two. An L of three cells plus one beside the end
// works too, while three in a row alone or a 2 x 2 field leaves no such swap.
TEST_F(BoardLevelChecksTest, AFieldNeedsRoomForASwapThatMakesARun) {
    constexpr const char* tooSmall =
        "$.fields[0].blocks: the field is too small for any move: a swap that makes a run of three needs "
        "three cells in a line and a fourth beside them";
    struct Case {
        const char* name;
        const char* field;
        const char* fault;  // null: the field is good
    };
    // The last case passes two field objects in one string, which works because the text is pasted
    // between the brackets of the fields array. Its good first field stays silent and the fault
    // carries the index 1.
    const Case cases[] = {
        {"no cell", R"({"maxRows": 2, "maxCols": 2, "blocks": [". .", ". ."]})",
         "$.fields[0].blocks: the field has no cell: every token is \".\""},
        {"one cell", R"({"maxRows": 1, "maxCols": 1, "blocks": ["o"]})", tooSmall},
        {"three in a row", R"({"maxRows": 1, "maxCols": 3, "blocks": ["o o o"]})", tooSmall},
        {"two by two", R"({"maxRows": 2, "maxCols": 2, "blocks": ["o o", "o o"]})", tooSmall},
        {"three in a column cut off by NONE cells",
         R"({"maxRows": 3, "maxCols": 3, "blocks": [". o .", ". o .", ". o ."]})", tooSmall},
        {"four in a row", R"({"maxRows": 1, "maxCols": 4, "blocks": ["o o o o"]})", nullptr},
        {"three in a column and one beside the last",
         R"({"maxRows": 3, "maxCols": 2, "blocks": ["o .", "o .", "o o"]})", nullptr},
        {"the second field is the small one",
         R"({"maxRows": 2, "maxCols": 3, "blocks": ["o o o", "o o o"]},
            {"maxRows": 1, "maxCols": 2, "blocks": ["o o"]})",
         "$.fields[1].blocks: the field is too small for any move: a swap that makes a run of three needs "
         "three cells in a line and a fourth beside them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Faults(c.field), c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{});
    }
}

// ---- End to end: a level opened the way a player opens it ----

class FieldBoardOpeningTest : public BoardFixture {
protected:
    // The extra text is inserted straight after the subTargets array, so it has to begin with its
    // own comma, as in ", "enableMarmalade": true". Left empty, the JSON stays valid.
    static std::string Level(const std::string& field, const std::string& extra = "") {
        return R"({"version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 4, "stars": [100, 200, 300],
                   "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"template": "Item", "count": 1}])" +
               extra + R"(, "fields": [)" + field + "]}";
    }

    // True when some row or column of the dump holds three equal plain colours in a row.
    static bool HasReadyMatch(const std::string& dump) {
        // Splits the dump into tokens by row and stops at the "moves" line, so the move count and
        // the hint are not mistaken for board cells.
        std::vector<std::vector<std::string>> grid;
        std::istringstream lines(dump);
        for (std::string line; std::getline(lines, line) && !line.starts_with("moves");) {
            std::istringstream tokens(line);
            grid.emplace_back();
            for (std::string token; tokens >> token;) grid.back().push_back(token);
        }
        // A token of one digit is a plain piece. Specials such as V1, the bare M, empty cells and
        // NONE cells fail the test and therefore break a run.
        auto plain = [](const std::string& t) { return t.size() == 1 && t[0] >= '0' && t[0] <= '9'; };
        for (std::size_t r = 0; r < grid.size(); ++r)
            for (std::size_t c = 0; c < grid[r].size(); ++c) {
                const std::string& t = grid[r][c];
                if (!plain(t)) continue;
                // Looking right and down is enough, since each run is found from its leftmost or
                // topmost cell. The bounds are written as additions because the sizes are
                // unsigned, and subtracting 2 from a size of 1 would wrap around.
                if (c + 2 < grid[r].size() && grid[r][c + 1] == t && grid[r][c + 2] == t) return true;
                // Reads column c of the next two rows, which relies on the rows having equally
                // many tokens.
                if (r + 2 < grid.size() && grid[r + 1][c] == t && grid[r + 2][c] == t) return true;
            }
        return false;
    }
};

// Each case breaks the level in a different place: the legend, a teleport target or an enter
// point. The outcome must be the same: one error that names file and path, one that names the
// level, and no game started.
TEST_F(FieldBoardOpeningTest, BadContentIsReportedWithFileAndPathAndTheLevelDoesNotStart) {
    struct Case {
        const char* name;
        std::string level;
        std::string fault;
        const char* removedTemplate;
    };
    const Case cases[] = {
        {"a block kind without a template",
         Level(R"({"maxRows": 2, "maxCols": 4, "legend": {"B": ["EmptySquare", "BiscuitBlock"]},
                  "blocks": ["o B o o", "o o o o"]})"),
         "$.fields[0].legend.B[1]: the block kind BiscuitBlock has no block template (Blocks/BiscuitBlock)",
         "Blocks/BiscuitBlock.json"},
        {"a teleport to a cell outside the field",
         Level(
             R"({"maxRows": 2, "maxCols": 2, "blocks": ["o o", "o o"], "teleports": [{"from": [0, 0], "to": [0, 5]}]})"),
         "$.fields[0].teleports[0].to: cell [0, 5] is outside the field (2 columns, 2 rows)", nullptr},
        {"an enter point on a NONE cell",
         Level(R"({"maxRows": 2, "maxCols": 2, "blocks": [". o", "o o"], "enterPoints": [[0, 0], [1, 0]]})"),
         "$.fields[0].enterPoints[0]: cell [0, 0] is a NONE cell", nullptr},
    };
    // Incremented before use, so the cases get levels 21, 22 and 23 and the number in the log
    // tells which one failed.
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The removal lasts for the remaining cases too. That does no harm, as their fields use
        // only plain and NONE cells.
        if (c.removedTemplate) std::filesystem::remove(OwnResources() / (std::string(c.removedTemplate)));
        WriteLevel(++number, c.level);
        Platform::LogCapture log;
        EXPECT_FALSE(OpenLevel(number, 1));
        const std::string file = "Level_" + std::to_string(number) + ".json: ";
        EXPECT_TRUE(log.ContainsError(file + c.fault)) << c.fault;
        EXPECT_TRUE(log.ContainsError("Level " + std::to_string(number) + " cannot be loaded"));
        // The level manager exists even after a failed load, so the state can be inspected: it is
        // not playing and no field board has been built.
        ASSERT_TRUE(LevelManager::THIS);
        EXPECT_NE(LevelManager::THIS->gameStatus(), GameState::Playing);
        EXPECT_TRUE(LevelManager::THIS->fieldBoards.empty());
    }
}

TEST_F(FieldBoardOpeningTest, PlacedPiecesKeepTheirColourThroughTheOpeningCleanUp) {
    // Two placed reds beside a random third would be a match: only the random pieces are recoloured.
    WriteLevel(30,
               Level(R"({"maxRows": 4, "maxCols": 4, "blocks": ["o o o o", "o o o o", "o o o o", "o o o o"],
                             "items": ["0 0 _ _", "_ _ _ 1", "_ _ _ 1", "_ _ _ _"]})"));
    // Different seeds fill the random cells differently, which gives the clean-up several boards
    // to work on while the four placed pieces must come out the same.
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(OpenLevel(30, seed));
        // Column, row and expected colour of each placed piece; the same four cells appear in the
        // items rows of the level above.
        for (auto [c, r, colour] :
             {std::tuple(0, 0, 0), std::tuple(1, 0, 0), std::tuple(3, 1, 1), std::tuple(3, 2, 1)}) {
            ASSERT_NE(Piece(c, r), nullptr);
            EXPECT_EQ(Piece(c, r)->color(), colour);
            EXPECT_TRUE(Piece(c, r)->tutorialItem);
        }
        // The cell beside the two placed reds was filled at random, so it lacks the mark and may
        // be recoloured to keep the row from matching.
        EXPECT_FALSE(Piece(2, 0)->tutorialItem);
        EXPECT_FALSE(HasReadyMatch(Dump())) << Dump();
    }
}

TEST_F(FieldBoardOpeningTest, AMatchOfPlacedPiecesThatSlipsPastTheChecksStopsTheLevel) {
    WriteLevel(31, Level(R"({"maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"],
                             "items": ["2 2 2", "_ _ _", "_ _ _"]})"));
    // The scenes are registered with level 31 as the launch level, and the checks are taken out
    // before the first scene is loaded. In this order the level file gets past validation and the
    // board itself has to notice the match.
    const char* first = Scenes::RegisterAll(Scenes::LaunchOptions{31});
    BoardLevelChecks::Unregister();
    Platform::LogCapture log;
    Platform::SceneManager::LoadScene(first);
    // Gives the start-up 120 frames to reach the point where the board is filled and the error is
    // logged.
    driver().RunFrames(120);
    EXPECT_TRUE(
        log.ContainsError("Level 31, field 1: cell [0, 0], cell [1, 0], cell [2, 0] hold placed pieces that "
                          "make a match no recolouring can break; the level is not started"));
    ASSERT_TRUE(LevelManager::THIS);
    // The state stays at preparation: the level was loaded, but play did not begin.
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::PrepareGame);
}

// The corners and the centre are NONE cells, so the move search has to cope with gaps inside the
// field as well as at its edge.
TEST_F(FieldBoardOpeningTest, TheDumpOfAnOpenedShapedLevelHintsExactlyWhenAMoveExists) {
    WriteLevel(32, Level(R"({"maxRows": 5, "maxCols": 5,
                             "blocks": [". o o o .", "o o o o o", "o o . o o", "o o o o o", ". o o o ."]})"));
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(OpenLevel(32, seed));
        const std::string dump = Dump();
        std::istringstream lines(dump);
        std::string line;
        std::getline(lines, line);
        EXPECT_TRUE(line.starts_with(". ") && line.ends_with(" .")) << dump;
        // Row 0 has been read already. This skips rows 1 to 4, and the next line read is the move
        // count.
        for (int r = 1; r < 5; ++r) std::getline(lines, line);
        std::getline(lines, line);
        ASSERT_TRUE(line.starts_with("moves: ")) << dump;
        // "moves: " is seven characters long, so the number starts at index 7.
        const int moves = std::stoi(line.substr(7));
        std::getline(lines, line);
        EXPECT_EQ(line == "hint: none", moves == 0) << dump;
        // Dumping includes a search for moves, and a second dump with the same text shows that the
        // search left the board as it was.
        EXPECT_EQ(Dump(), dump) << "the dump changes nothing";
    }
}

// The solid block covers the enter point of column 1, so no piece lies there at first. Once the
// block is gone, the cell must become a working source again and fill itself.
TEST_F(FieldBoardOpeningTest, ClearingTheBlockOfAnEnterPointRefillsIt) {
    WriteLevel(33, Level(R"({"maxRows": 3, "maxCols": 3, "legend": {"S": ["EmptySquare", "SolidBlock"]},
                             "blocks": ["o S o", "o o o", "o o o"]})"));
    ASSERT_TRUE(OpenLevel(33));
    Square* enter = Cell(1, 0);
    ASSERT_EQ(enter->type, SquareTypes::SolidBlock);
    EXPECT_EQ(Piece(1, 0), nullptr);
    // Takes off the top layer, which leaves the EmptySquare beneath it as the cell's type.
    enter->DestroyBlock(false);
    EXPECT_EQ(enter->type, SquareTypes::EmptySquare);
    ASSERT_TRUE(RunUntilStill());
    ASSERT_NE(Piece(1, 0), nullptr);
    // The link has to hold in both directions: the cell returns the piece, and the piece names
    // that cell as its own.
    EXPECT_EQ(Piece(1, 0)->square.get(), enter);
}

// Two pieces become marmalades at the opening. Placed pieces must not be chosen, since that would
// change what the level's author laid out, so each marmalade found has to lack the placed mark.
TEST_F(FieldBoardOpeningTest, AMarmaladeLevelOpensWithTwoMarmaladesOnRandomPieces) {
    WriteLevel(34,
               Level(R"({"maxRows": 4, "maxCols": 4, "blocks": ["o o o o", "o o o o", "o o o o", "o o o o"],
                             "items": ["0 1 _ _", "_ _ _ _", "_ _ _ _", "_ _ _ _"]})",
                     R"(, "enableMarmalade": true)"));
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(OpenLevel(34, seed));
        int marmalades = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                Item* piece = Piece(c, r);
                if (!piece || piece->currentType != ItemsTypes::MARMALADE) continue;
                ++marmalades;
                EXPECT_FALSE(piece->tutorialItem) << c << "," << r;
            }
        // Counted over the whole board and for each seed, so one too few and one too many both
        // fail.
        EXPECT_EQ(marmalades, 2) << Dump();
    }
}

}  // namespace
}  // namespace Brisvale::Tests
