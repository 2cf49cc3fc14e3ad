// The turn loop on the headless game: passes, combos, turn ends, both reshuffles, the board queries.
#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "combiner/combine.h"
#include "combiner/combine_manager.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

using Platform::GameObject;
using Platform::Ref;
using Scripts::Core::GameState;
using Scripts::Core::GameStateEvents;
using Scripts::Core::LevelManager;
using Scripts::Items::Item;

namespace {

// Watches a reshuffle; unless told otherwise it asks for resolution in every frame while a loop runs,
// so the loop never finds the board still.
class Nagger : public Platform::Component {
public:
    // Set to false, the component only observes and leaves the loop alone.
    bool nag = true;
    bool sawRegen = false;
    bool sawBanner = false;
    bool playResumed = false;
    // Sampled once, in the first frame seen in Playing after a reshuffle; a later release of input
    // cannot change it.
    bool blockedWhenPlayResumed = false;
    // The largest pass number seen in any frame, since the loop's own counter can start over.
    int highestPass = 0;

protected:
    void Update() override {
        LevelManager* level = LevelManager::THIS.get();
        if (!level) return;
        highestPass = std::max(highestPass, level->destLoopIterations);
        if (level->NoMoreMatches && level->NoMoreMatches->activeSelf()) sawBanner = true;
        if (level->gameStatus() == GameState::RegenLevel) sawRegen = true;
        if (sawRegen && !playResumed && level->gameStatus() == GameState::Playing) {
            playResumed = true;
            blockedWhenPlayResumed = level->DragBlocked();
        }
        // A request made while a loop runs adds a pass to it. Nagging stops once the reshuffle is
        // seen, or the board would never come to rest.
        if (nag && !sawRegen && level->findMatchesStarted) level->FindMatches();
    }
};

// The field's swap search, as the dump reports it.
int MovesIn(const std::string& dump) {
    // "moves: 12" gives 12. A dump without that line gives -1, which stays distinct from 0, a
    // search that found no move.
    std::smatch match;
    return std::regex_search(dump, match, std::regex("moves: (\\d+)")) ? std::stoi(match[1]) : -1;
}

// The rows of the dump, without the moves and hint lines.
std::string RowsOf(const std::string& dump) {
    // Without a "moves:" line, find returns npos and substr keeps the whole dump.
    return dump.substr(0, dump.find("moves:"));
}

class TurnLoopTest : public BoardFixture {
protected:
    // colorLimit has to suit the authored pieces: the boards that use only 0 to 2 pass 3, the
    // others keep 5.
    bool Open(std::string_view field, int colorLimit = 5) {
        WriteLevel(1, LevelJson(field, colorLimit));
        return OpenLevel(1);
    }

    LevelManager& Level() const { return *LevelManager::THIS; }

    // Skips null cells and cells without a piece, so on a full board the result equals the number
    // of cells.
    int PieceCount() const {
        int count = 0;
        for (const auto& cell : Field()->squaresArray)
            if (cell && cell->GetItem()) ++count;
        return count;
    }

    // Tells whether a match is already lying on the board, as opposed to one that a swap could
    // make. Null or empty combines do not count.
    bool ReadyMatch() const {
        const auto combines = Level().CombineManager().GetCombines(Field());
        return std::any_of(combines.begin(), combines.end(),
                           [](const auto& combine) { return combine && !combine->items.empty(); });
    }
};

// One swap makes a run along the bottom; what falls in makes nothing more.
constexpr const char* OneMatchField = R"("maxRows": 5, "maxCols": 5,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["0 1 2 3 4", "1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "0 0 1 2 3"])";

// Swapping (3, 2) down completes a run whose fall completes a second, that one a third and that one a
// fourth, all of authored pieces.
constexpr const char* CascadeField = R"("maxRows": 6, "maxCols": 5,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["0 0 4 3 2", "2 3 2 1 3", "0 2 1 0 0", "1 1 0 2 0", "3 0 4 0 1", "3 3 4 4 3"])";

// A Latin square: no swap makes a run.
constexpr const char* NoMoveField = R"("maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"],
    "items": ["0 1 2", "1 2 0", "2 0 1"])";

}  // namespace

// Coordinates are column, then row. Swapping (2, 3) with (2, 4) brings the 0 down, so the bottom
// row 0 0 1 2 3 becomes 0 0 0 2 3: one run of three.
TEST_F(TurnLoopTest, ASwapWithoutCascadeEndsOneTurnWithoutACombo) {
    ASSERT_TRUE(Open(OneMatchField));
    int turns = 0;
    const Platform::Subscription countTurns = LevelManager::OnTurnEnd.Subscribe([&] { ++turns; });
    int combos = 0;
    const Platform::Subscription countCombos = LevelManager::OnCombo.Subscribe([&] { ++combos; });
    const int movesBefore = Level().levelData->limit;
    ASSERT_TRUE(Swap(2, 3, 2, 4));
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(combos, 0);
    EXPECT_EQ(Level().levelData->limit, movesBefore - 1);
    EXPECT_GT(LevelManager::Score, 0);
    EXPECT_FALSE(Level().DragBlocked());
    EXPECT_FALSE(Level().findMatchesStarted);
    // All 25 cells are full again, so the removed run has been refilled by the time Swap returns.
    EXPECT_EQ(PieceCount(), 25);
}

TEST_F(TurnLoopTest, ACascadeOfThreeFurtherMatchesShowsAComboWordAndFiresOnCombo) {
    ASSERT_TRUE(Open(CascadeField));
    int combos = 0;
    const Platform::Subscription countCombos = LevelManager::OnCombo.Subscribe([&] { ++combos; });
    // The swap puts 0 0 0 in row 3, columns 2 to 4. Their fall brings 1 1 1 to columns 0 to 2 of
    // that row, the next fall brings 2 2 2 to columns 1 to 3, and the last one stacks three 4s in
    // column 2, rows 3 to 5. Changing one authored piece can break the chain.
    ASSERT_TRUE(Swap(3, 2, 3, 3));
    EXPECT_EQ(combos, 1);
    int shown = 0;
    for (const auto& word : Level().gratzWords) shown += word && word->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one word per turn";
    // The pass counter keeps its value after the turn, so it can still be read here, while combo
    // is already back to 0.
    EXPECT_GE(Level().destLoopIterations, 2) << "the later matches were destroyed in passes of the same turn";
    EXPECT_EQ(Level().combo, 0);
    EXPECT_FALSE(Level().DragBlocked());
}

TEST_F(TurnLoopTest, ARequestDuringALoopAddsAPassAndNeverStartsASecondLoop) {
    ASSERT_TRUE(Open(OneMatchField));
    int turns = 0;
    const Platform::Subscription countTurns = LevelManager::OnTurnEnd.Subscribe([&] { ++turns; });
    // Started directly on a board without a match, so the passes counted below come from the
    // requests and not from a cascade.
    Level().FindMatches();
    ASSERT_TRUE(Level().findMatchesStarted);
    EXPECT_EQ(Level().destLoopIterations, 1);
    // One frame lets the loop get under way, so the second request arrives in the middle of it.
    driver().RunFrame();
    Level().FindMatches();
    EXPECT_TRUE(Level().checkMatchesAgain);

    std::vector<int> passes;
    // Samples the pass number once per check while the loop runs. One loop gives something like 1,
    // 1, 2, 2; a second loop would make the list fall back to 1 and fail the sorted check.
    ASSERT_TRUE(driver().RunUntil(
        [&] {
            if (!Level().findMatchesStarted) return true;
            passes.push_back(Level().destLoopIterations);
            return false;
        },
        60 * 10));
    ASSERT_FALSE(passes.empty());
    EXPECT_TRUE(std::is_sorted(passes.begin(), passes.end())) << "a second loop would start counting again";
    EXPECT_EQ(passes.back(), 2) << "the still board got one more pass";
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(Level().DragBlocked());
}

TEST_F(TurnLoopTest, TheTwentyFirstPassEndsInTheSilentReshuffleWithInputFree) {
    ASSERT_TRUE(Open(OneMatchField));
    const std::string before = Dump();
    const int pieces = PieceCount();
    auto* nagger = GameObject::Create("nagger")->AddComponent<Nagger>();
    // The nagger only acts while a loop is running, so the first request has to come from the
    // test.
    Level().FindMatches();
    ASSERT_TRUE(driver().RunUntil([&] { return nagger->sawRegen && IsStill(); }, 60 * 60));
    // Twenty passes are allowed; the counter reaches 21 when the loop gives up and turns to the
    // reshuffle.
    EXPECT_EQ(nagger->highestPass, 21);
    EXPECT_FALSE(nagger->sawBanner) << "the silent reshuffle shows no banner";
    EXPECT_FALSE(nagger->blockedWhenPlayResumed) << "the reshuffle itself frees input, not the 3 s release";
    EXPECT_EQ(Level().gameStatus(), GameState::Playing);
    EXPECT_FALSE(Level().DragBlocked());
    EXPECT_EQ(PieceCount(), pieces);
    EXPECT_FALSE(ReadyMatch());
    EXPECT_EQ(RowsOf(Dump()), RowsOf(before)) << "a full board keeps its pieces";
}

TEST_F(TurnLoopTest, TheReshuffleRecoloursWithoutAReadyMatchAndKeepsEveryPiece) {
    ASSERT_TRUE(Open(OneMatchField));
    int loaded = 0;
    // Subscribed after the level has opened, so the one call expected below belongs to the
    // reshuffle.
    const Platform::Subscription countLoaded = LevelManager::OnLevelLoaded.Subscribe([&] { ++loaded; });
    const int pieces = PieceCount();
    std::vector<Ref<Item>> before;
    // Remembers the piece objects by cell. The reshuffle may change their colours, but each cell
    // must still hold the same object. The cells are read without a null check because this field
    // has no holes.
    for (const auto& cell : Field()->squaresArray) before.emplace_back(cell->GetItem());
    auto* watcher = GameObject::Create("watcher")->AddComponent<Nagger>();
    watcher->nag = false;
    Level().NoMatches();
    ASSERT_TRUE(driver().RunUntil([&] { return watcher->sawRegen && IsStill(); }, 60 * 30));
    EXPECT_TRUE(watcher->sawBanner);
    EXPECT_FALSE(watcher->blockedWhenPlayResumed);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(PieceCount(), pieces);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(Field()->squaresArray[k]->GetItem(), before[k].get()) << "cell " << k << " kept its piece";
    EXPECT_FALSE(ReadyMatch());
    EXPECT_FALSE(Level().DragBlocked());
    // The pieces are hidden during the reshuffle, and two more frames let them be switched on
    // again before the check.
    driver().RunFrames(2);
    for (const auto& piece : before) EXPECT_TRUE(piece->gameObject()->activeSelf()) << "shown again";
}

TEST_F(TurnLoopTest, ABoardWithoutMovesIsReshuffledUntilPlayCanGoOn) {
    // Nothing here asks for a reshuffle: the game has to notice by itself that no swap makes a
    // run.
    ASSERT_TRUE(Open(NoMoveField, 3));
    bool sawRegen = false;
    ASSERT_TRUE(driver().RunUntil(
        [&] {
            // RegenLevel is a passing state, so it is latched when seen; a look at the final state
            // alone would miss it.
            sawRegen = sawRegen || Level().gameStatus() == GameState::RegenLevel;
            // Stillness is tested before the dump is made. A reshuffle may again leave no move, so
            // the wait goes on until the search finds at least one.
            return sawRegen && IsStill() && MovesIn(Dump()) > 0;
        },
        60 * 60));
    EXPECT_EQ(PieceCount(), 9);
    EXPECT_FALSE(ReadyMatch());
}

TEST_F(TurnLoopTest, ANoRegenFieldWithoutMovesIsLeftAlone) {
    // The flag is put in front of the field's own JSON, so the board is the same as in the
    // previous test and only the flag differs.
    ASSERT_TRUE(Open(std::string(R"("noRegenLevel": true, )") + NoMoveField, 3));
    const std::string before = Dump();
    bool sawRegen = false;
    Level().NoMatches();
    // Runs a fixed 480 frames, since the absence of a reshuffle can only be shown over a span of
    // time and not by waiting for a condition.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        driver().RunFrame();
        sawRegen = sawRegen || Level().gameStatus() == GameState::RegenLevel;
    }
    EXPECT_FALSE(sawRegen);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(MovesIn(before), 0);
    EXPECT_EQ(Level().gameStatus(), GameState::Playing);
}

TEST_F(TurnLoopTest, InputIsFreeAfterEveryTurnOfAPlayedLevel) {
    std::string rows;
    // The separator goes before each row except the first. No items are authored, so the game
    // picks the pieces for the 81 cells.
    for (int row = 0; row < 9; ++row) rows += std::string(row ? ", " : "") + "\"o o o o o o o o o\"";
    ASSERT_TRUE(Open(R"("maxRows": 9, "maxCols": 9, "blocks": [)" + rows + "]"));
    // The 3 s release would free input anyway: the turn end itself must have done it.
    std::vector<bool> blockedAtTurnEnd;
    // Reads the flag inside the event itself, since a check after Swap returns could not tell the
    // turn end's release from a later one.
    const Platform::Subscription record = LevelManager::OnTurnEnd.Subscribe(
        [&] { blockedAtTurnEnd.push_back(LevelManager::THIS->DragBlocked()); });
    // Captures two cells as column and row, so "hint: 3,4-3,5" leads to Swap(3, 4, 3, 5).
    const std::regex hint("hint: (\\d+),(\\d+)-(\\d+),(\\d+)");
    for (int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        const std::string dump = Dump();
        std::smatch found;
        ASSERT_TRUE(std::regex_search(dump, found, hint)) << dump;
        // Read anew each turn, so every hinted swap has to cost exactly one move on its own.
        const int movesLeft = Level().levelData->limit;
        ASSERT_TRUE(Swap(std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])));
        // Swapping at once after the board came to rest: no late match check undoes the swap.
        EXPECT_EQ(Level().levelData->limit, movesLeft - 1) << "the hinted swap stood and cost one move";
        EXPECT_FALSE(Level().DragBlocked());
        EXPECT_FALSE(Level().findMatchesStarted);
        EXPECT_FALSE(ReadyMatch());
        EXPECT_EQ(PieceCount(), 81);
    }
    // Comparing the whole list checks two things at once: eight turn ends were fired for eight
    // swaps, and input was free at each of them.
    EXPECT_EQ(blockedAtTurnEnd, std::vector<bool>(8, false));
}

TEST_F(TurnLoopTest, BoardQueriesSkipMissingCellsAndClampAtTheEdges) {
    // The cell at column 1, row 0 is missing. The noRegenLevel flag keeps a board with so few
    // moves from being reshuffled, so the pieces stay where the checks look for them.
    ASSERT_TRUE(
        Open(R"("noRegenLevel": true, "maxRows": 3, "maxCols": 3, "blocks": ["o . o", "o o o", "o o o"],
        "items": ["0 _ 2", "1 2 0", "2 0 1"])",
             3));
    LevelManager& level = Level();
    // The result is packed: the missing cell leaves no null entry, so column 2 sits at index 1.
    const auto top = level.GetRowSquare(0);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].get(), Cell(0, 0));
    EXPECT_EQ(top[1].get(), Cell(2, 0));
    const auto middle = level.GetColumn(1);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0].get(), Piece(1, 1));
    EXPECT_EQ(middle[1].get(), Piece(1, 2));
    EXPECT_EQ(level.GetColumnSquare(1).size(), 2u);
    EXPECT_EQ(level.GetRow(2).size(), 3u);

    // The list has nine entries even in a corner, with the centre at index 4. For (0, 0), index 0
    // stands for (-1, -1), which clamps to (0, 0), and index 8 is (1, 1).
    const auto corner = level.GetSquaresAroundSquare(Cell(0, 0));
    ASSERT_EQ(corner.size(), 9u);
    EXPECT_EQ(corner[0].get(), Cell(0, 0)) << "outside the field the clamped cell stands in";
    EXPECT_EQ(corner[4].get(), Cell(0, 0));
    EXPECT_EQ(corner[8].get(), Cell(1, 1));

    // Here the centre piece comes last, unlike in the square query above.
    const auto around = level.GetItemsAround9(Cell(1, 1));
    ASSERT_FALSE(around.empty());
    EXPECT_EQ(around.back().get(), Piece(1, 1));
    // Seven of the eight neighbours are listed; the eighth, (1, 0), is the missing cell.
    for (const auto& [col, row] : {std::pair{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        EXPECT_NE(std::find(around.begin(), around.end(), Ref<Item>(Piece(col, row))), around.end())
            << col << "," << row;
    EXPECT_TRUE(level.GetItemsAround9(nullptr).empty());
    EXPECT_EQ(level.GetSquare(5, 5), nullptr);
    // The third argument turns on clamping: (5, 5) becomes (2, 2) on this 3 x 3 field, where the
    // call without it gives null.
    EXPECT_EQ(level.GetSquare(5, 5, true), Cell(2, 2));
}

}  // namespace Brisvale::Tests
