// The move search: the move it finds on hand-built fields and on many seeded ones, what it must never
// propose, the no-moves report and its timing, the hint and automatic play in a running game.
#include "items/ai.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "combiner/bonus_item_prediction.h"
#include "combiner/combine.h"
#include "combiner/mini_board.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/animator.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {
namespace {

using Platform::Vector2;
using Scripts::Blocks::Square;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;
using Scripts::Items::AI;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;

constexpr int Side = 5;

// Colour (c + 2r) mod 5 holds each colour once per row and once per column, so no swap can line up
// three: a field without moves. `overlay` is written over it from (0, 0); `.` keeps the filler and `N`
// makes a NONE cell.
std::vector<std::string> NoMoves(const std::vector<std::string>& overlay = {}) {
    std::vector<std::string> rows;
    for (int r = 0; r < Side; ++r) {
        std::istringstream tokens(r < int(overlay.size()) ? overlay[r] : "");
        std::string row;
        for (int c = 0; c < Side; ++c) {
            std::string token;
            if (!(tokens >> token) || token == ".") token = std::to_string((c + 2 * r) % 5);
            if (token == "N") token = ".";
            row += (c ? " " : "") + token;
        }
        rows.push_back(row);
    }
    return rows;
}

// The found move as "c,r-c2,r2" (piece to move, then its partner), or "none".
std::string Hint(AI& ai) {
    if (!ai.FindPossibleCombine()) return "none";
    const std::optional<Scripts::Items::Move> move = ai.FoundMove();
    if (!move) return "no tip piece";
    return std::to_string(move->col1) + ',' + std::to_string(move->row1) + '-' + std::to_string(move->col2) +
           ',' + std::to_string(move->row2);
}

struct MoveCase {
    std::string name;
    std::vector<std::string> overlay;
    bool marmalade;
    std::string hint;
    int hintedPieces;
};

class PatternSearchTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PatternSearchTest, FindsTheMoveAndItsPieces) {
    MiniBoard board(NoMoves(GetParam().overlay), {.marmalade = GetParam().marmalade, .colours = 6});
    EXPECT_EQ(Hint(*board.ai), GetParam().hint);
    EXPECT_EQ(static_cast<int>(board.ai->currentPreCombine.size()), GetParam().hintedPieces);
    if (GetParam().hintedPieces > 0) {
        EXPECT_EQ(board.ai->currentPreCombine.front().get(), board.ai->TipItem());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, PatternSearchTest,
    ::testing::Values(
        MoveCase{"NoMoveAtAll", {}, true, "none", 0},
        MoveCase{"IntoTheEndOfARow", {"", "", "5 5 . 5"}, false, "3,2-2,2", 3},
        MoveCase{"IntoTheEndOfAColumn", {"", ". . 5", ". . 5", ". . . 5"}, false, "3,3-2,3", 3},
        MoveCase{"IntoTheMiddleOfARow", {"", "", ". 5 . 5", ". . 5"}, false, "2,3-2,2", 3},
        MoveCase{"TwoSpecialsSideBySide", {"", ". P3 V4"}, false, "1,1-2,1", 2},
        MoveCase{"AMulticolorWithItsFirstNeighbour", {"", "", ". . M"}, false, "2,3-2,2", 2},
        MoveCase{"AMulticolorNeverWithASpiral", {"", "", ". . M", ". . S"}, false, "2,1-2,2", 2},
        MoveCase{"AMulticolorNeverWithAnIngredient", {"", "", ". . M", ". . I"}, false, "2,1-2,2", 2}),
    [](const auto& info) { return info.param.name; });

// Every block completion can also be had by moving a block piece into the gap, or by moving the
// completing piece on along the block's edge: a held piece and a missing cell rule both out here.
TEST(PatternSearch, WhereOnlyABlockCanBeCompletedItIsTheMoveOnMarmaladeLevelsOnly) {
    for (bool marmalade : {true, false}) {
        MiniBoard board(NoMoves({"", ". 5 5 N", ". 5 . 5"}), {.marmalade = marmalade, .colours = 6});
        board.Cell(2, 1)->canMoveOut = false;
        EXPECT_EQ(board.AcceptedSwaps(), marmalade ? 1 : 0);
        EXPECT_EQ(Hint(*board.ai), marmalade ? "3,2-2,2" : "none");
        EXPECT_EQ(MiniBoard::Cells(board.ai->currentPreCombine), marmalade ? "1,1 1,2 2,1 3,2" : "");
    }
}

TEST(PatternSearch, ThePieceToMoveNeverStandsOnACellThatHoldsIt) {
    MiniBoard lone(NoMoves({"", "", "5 5 . 5"}), {.colours = 6});
    lone.Cell(3, 2)->canMoveOut = false;
    EXPECT_EQ(Hint(*lone.ai), "none");
    EXPECT_EQ(lone.AcceptedSwaps(), 0);

    MiniBoard other(NoMoves({"", "", "5 5 . 5", ". . 5"}), {.colours = 6});
    other.Cell(3, 2)->canMoveOut = false;
    EXPECT_EQ(Hint(*other.ai), "2,3-2,2");
}

TEST(PatternSearch, NoMoveCrossesABorder) {
    MiniBoard across(NoMoves({"", "", "5 5 . 5"}), {.colours = 6});
    across.Restrict(2, 2, Vector2::right());
    EXPECT_EQ(Hint(*across.ai), "none");
    EXPECT_EQ(across.AcceptedSwaps(), 0);

    MiniBoard inside(NoMoves({"", "", "5 5 . 5"}), {.colours = 6});
    inside.Restrict(1, 2, Vector2::right());
    EXPECT_EQ(Hint(*inside.ai), "none");
    EXPECT_EQ(inside.AcceptedSwaps(), 0);
}

// Swaps the game accepts but no pattern describes: every neighbouring pair is tried then.
TEST(PatternSearch, FallsBackToEverySwapTheGameAccepts) {
    MiniBoard closed(NoMoves({"", "", "5 5 . 5"}), {.colours = 6});
    closed.Cell(2, 2)->canMoveIn = false;
    EXPECT_EQ(Hint(*closed.ai), "2,2-3,2");

    MiniBoard secondMulticolor(NoMoves({"M S", "S . M"}), {.colours = 6});
    EXPECT_EQ(Hint(*secondMulticolor.ai), "2,0-2,1");
}

TEST(PatternSearch, WithoutAColourTableEverySwapIsTried) {
    MiniBoard board(NoMoves({"", "", "5 5 . 5"}), {.colours = 6});
    board.ai->itemSprites = nullptr;
    Platform::LogCapture log;
    EXPECT_EQ(Hint(*board.ai), "2,2-3,2");
    EXPECT_TRUE(log.ContainsError("no \"Item\" piece in the pool"));
}

// Random fields of few colours, some with specials and borders: the search finds a move exactly when
// some neighbouring swap stands, and the move it finds stands.
TEST(PatternSearch, FindsAMoveExactlyWhenOneExistsOnSeededFields) {
    constexpr int side = 4;
    int withMoves = 0, withoutMoves = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        Platform::Random::InitState(seed);
        const int colours = 4 + seed % 2;
        std::vector<std::string> rows;
        for (int r = 0; r < side; ++r) {
            std::string row;
            for (int c = 0; c < side; ++c) {
                const int roll = Platform::Random::Range(0, 40);
                const std::string token = roll == 0   ? "M"
                                          : roll == 1 ? "S"
                                                      : std::to_string(Platform::Random::Range(0, colours));
                row += (c ? " " : "") + token;
            }
            rows.push_back(row);
        }
        MiniBoard board(rows, {.marmalade = seed % 3 == 0, .colours = colours});
        if (!board.Combines().GetCombines(board.field).empty()) continue;
        for (int border = Platform::Random::Range(0, 3); border > 0; --border)
            board.Restrict(Platform::Random::Range(0, side - 1), Platform::Random::Range(0, side),
                           Vector2::right());

        const int accepted = board.AcceptedSwaps();
        const bool found = board.ai->FindPossibleCombine();
        ASSERT_EQ(found, accepted > 0) << "seed " << seed;
        (found ? withMoves : withoutMoves)++;
        if (!found) continue;
        Item* tip = board.ai->TipItem();
        ASSERT_NE(tip, nullptr);
        Square* from = tip->square.get();
        Square* to =
            board.Cell(from->col + int(board.ai->vDirection.x), from->row - int(board.ai->vDirection.y));
        ASSERT_NE(to, nullptr) << "seed " << seed;
        EXPECT_TRUE(from->CanGoOut());
        EXPECT_FALSE(from->IsDirectionRestricted(board.ai->vDirection)) << "seed " << seed;
        EXPECT_TRUE(tip->IsSwitchAccepted(to->GetItem())) << "seed " << seed;
    }
    EXPECT_GT(withMoves, 50);
    EXPECT_GT(withoutMoves, 5);
}

TEST(MarmaladeCombines, FindsTheFirstBlockOfOneColour) {
    MiniBoard board(NoMoves({"", ". 5 5", ". 5 5"}), {.colours = 6});
    const auto block = board.ai->GetMarmaladeCombines();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(MiniBoard::Cells(block->items), "1,1 1,2 2,1 2,2");
    EXPECT_EQ(block->hCount, 2);
    EXPECT_EQ(block->vCount, 2);

    board.Cell(1, 1)->canMoveIn = false;
    EXPECT_EQ(board.ai->GetMarmaladeCombines(), nullptr);
    EXPECT_EQ(MiniBoard(NoMoves()).ai->GetMarmaladeCombines(), nullptr);
}

TEST(MarmaladeCombines, SearchesTheFieldItIsGiven) {
    MiniBoard board(NoMoves({"", ". 5 5", ". 5 5"}), {.colours = 6});
    board.level->fieldBoards.clear();
    EXPECT_EQ(board.ai->GetMarmaladeCombines(), nullptr);
    EXPECT_NE(board.ai->GetMarmaladeCombines(board.field), nullptr);
}

TEST(BonusPrediction, NamesTheSwapThatMakesTheKindAndLeavesTheBoardAsItWas) {
    MiniBoard board(NoMoves({"", ". . 5", "5 5 . 5"}), {.colours = 6});
    const auto pieces =
        Scripts::System::Combiner::BonusItemPrediction::IsItemPredicted(ItemsTypes::VERTICAL_STRIPED);
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(MiniBoard::Cells({pieces.begin(), pieces.begin() + 4}), "0,2 1,2 2,2 3,2");
    EXPECT_EQ(pieces[4].get(), board.Piece(2, 1));
    EXPECT_EQ(pieces[5].get(), board.Piece(2, 2));
    EXPECT_EQ(board.ai->TipItem(), board.Piece(2, 1));
    EXPECT_EQ(board.ai->vDirection, Vector2::down());
    EXPECT_EQ(board.Piece(2, 1)->color(), 5);
    EXPECT_EQ(board.Piece(2, 2)->color(), (2 + 4) % 5);
    EXPECT_TRUE(Scripts::System::Combiner::BonusItemPrediction::IsItemPredicted(ItemsTypes::PACKAGE).empty());
}

// In a running game: a level whose pieces are all placed, so its board is known.
class MoveSearchInPlay : public BoardFixture {
protected:
    // A square field of plain cells; with `items` every piece is placed, else the fill is random.
    static std::string Level(int side, const std::vector<std::string>& items = {}, bool noRegen = false) {
        std::string blocks, pieces;
        for (int r = 0; r < side; ++r) {
            std::string row;
            for (int c = 0; c < side; ++c) row += c ? " o" : "o";
            blocks += (r ? ", \"" : "\"") + row + "\"";
        }
        for (std::size_t r = 0; r < items.size(); ++r) pieces += (r ? ", \"" : "\"") + items[r] + "\"";
        return R"({"version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 5, "stars": [100, 200, 300],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": )" +
               std::to_string(side) + R"(, "maxCols": )" + std::to_string(side) + R"(, "noRegenLevel": )" +
               (noRegen ? "true" : "false") + R"(, "blocks": [)" + blocks + "]" +
               (items.empty() ? "" : R"(, "items": [)" + pieces + "]") + "}]}";
    }

    void EnableAutoPlay() {
        std::ifstream in(OwnResources() / "Scriptable" / "DebugSettings.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string settings = text.str();
        settings.replace(settings.find("\"AI\": false"), 11, "\"AI\": true");
        std::ofstream(OwnResources() / "Scriptable" / "DebugSettings.json") << settings;
    }

    // Frames until the state is first `state`; nullopt when it is not within `maxSeconds`.
    std::optional<int> FramesUntil(GameState state, float maxSeconds) {
        for (int frame = 0; frame < int(maxSeconds * 60); ++frame) {
            if (LevelManager::THIS && LevelManager::THIS->gameStatus() == state) return frame;
            driver().RunFrame();
        }
        return std::nullopt;
    }
};

TEST_F(MoveSearchInPlay, ReportsNoMovesOnlyAfterASecondSearchASecondLater) {
    WriteLevel(1, Level(Side, NoMoves()));
    ASSERT_TRUE(OpenLevel(1));
    AI* ai = AI::THIS.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->_noMatchAgainCnt, 0);
    const std::optional<int> frames = FramesUntil(GameState::RegenLevel, 10);
    ASSERT_TRUE(frames.has_value());
    // A first search may fail as play starts; the report needs a second failing search, which comes a
    // second later at the earliest.
    EXPECT_GE(*frames, 60 - 2);
    EXPECT_LE(*frames, 60 * 4);
    EXPECT_EQ(ai->_noMatchAgainCnt, 0);
}

TEST_F(MoveSearchInPlay, NeverReportsNoMovesWhileAPieceIsBeingDestroyed) {
    WriteLevel(1, Level(Side, NoMoves()));
    ASSERT_TRUE(OpenLevel(1));
    Piece(4, 4)->destroying = true;
    EXPECT_FALSE(FramesUntil(GameState::RegenLevel, 6).has_value());
    EXPECT_EQ(AI::THIS->_noMatchAgainCnt, 0);
}

TEST_F(MoveSearchInPlay, ANoRegenFieldIsLeftAloneAndTheSearchGoesOn) {
    WriteLevel(1, Level(Side, NoMoves(), true));
    ASSERT_TRUE(OpenLevel(1));
    const std::string before = Dump();
    EXPECT_FALSE(FramesUntil(GameState::RegenLevel, 6).has_value());
    EXPECT_EQ(Dump(), before);
    EXPECT_NE(Dump().find("moves: 0\nhint: none"), std::string::npos) << Dump();
}

TEST_F(MoveSearchInPlay, HintsAMoveTheGameAcceptsWithoutPlayingIt) {
    WriteLevel(1, Level(Side, NoMoves({"", "", "4 4 . 4"})));
    ASSERT_TRUE(OpenLevel(1));
    AI* ai = AI::THIS.get();
    driver().RunSeconds(2.5f);
    EXPECT_TRUE(ai->gotTip);
    Item* tip = ai->TipItem();
    ASSERT_NE(tip, nullptr);
    Square* to = Cell(tip->square->col + int(ai->vDirection.x), tip->square->row - int(ai->vDirection.y));
    ASSERT_NE(to, nullptr);
    EXPECT_TRUE(tip->IsSwitchAccepted(to->GetItem()));
    EXPECT_EQ(LevelManager::THIS->moveID, 0);
}

// The hinted pieces play the "tip" animation; the frames from now until one of them first does.
std::optional<int> FramesUntilTip(Platform::HeadlessDriver& driver, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        for (const auto& piece : AI::THIS->currentPreCombine)
            if (piece && piece->anim && piece->anim->IsInState("tip")) return frame;
        driver.RunFrame();
    }
    return std::nullopt;
}

TEST_F(MoveSearchInPlay, TheHintShowsOnlyAfterASecond) {
    WriteLevel(1, Level(Side, NoMoves({"", "", "4 4 . 4"})));
    ASSERT_TRUE(OpenLevel(1));
    const std::optional<int> frames = FramesUntilTip(driver(), 60 * 4);
    ASSERT_TRUE(frames.has_value());
    EXPECT_GE(*frames, 60 - 2);
}

// Two moves: the search hints the one of colour 0 at the top, the player plays the one at the bottom.
TEST_F(MoveSearchInPlay, AHintFoundBeforeTheMoveIsNotShownAfterIt) {
    WriteLevel(1, Level(Side, NoMoves({"0 0 . 0", "", "", "", "4 4 . 4"})));
    ASSERT_TRUE(OpenLevel(1));
    AI* ai = AI::THIS.get();
    Item* tip = Piece(3, 0);
    ASSERT_TRUE(driver().RunUntil([ai, tip] { return ai->corCount == 1 && ai->TipItem() == tip; }, 60 * 3));
    const std::vector<Platform::Ref<Item>> hinted = ai->currentPreCombine;
    auto tipShown = [&hinted] {
        return std::any_of(hinted.begin(), hinted.end(), [](const Platform::Ref<Item>& piece) {
            return piece && piece->anim && piece->anim->IsInState("tip");
        });
    };
    const Vector2 from = Cell(3, 4)->transform().position().xy(),
                  to = Cell(2, 4)->transform().position().xy();
    driver().PressAt(from);
    driver().RunFrame();
    driver().MoveTo(to);
    driver().RunFrame();
    driver().ReleaseAt(to);
    bool shown = false;
    for (int frame = 0; frame < 60 * 5 && !IsStill(); ++frame, driver().RunFrame())
        shown = shown || tipShown();
    EXPECT_EQ(LevelManager::THIS->moveID, 1);
    // A hint found after the turn needs a second of search and a second of its own.
    for (int frame = 0; frame < 60; ++frame, driver().RunFrame()) shown = shown || tipShown();
    EXPECT_FALSE(shown);
}

TEST_F(MoveSearchInPlay, AutomaticPlayPlaysTheFoundMove) {
    EnableAutoPlay();
    WriteLevel(1, Level(Side, NoMoves({"", "", "4 4 . 4"})));
    ASSERT_TRUE(OpenLevel(1));
    driver().RunUntil([] { return LevelManager::THIS->moveID > 0; }, 60 * 5);
    EXPECT_EQ(LevelManager::THIS->moveID, 1);
    EXPECT_TRUE(RunUntilStill());
}

TEST_F(MoveSearchInPlay, AutomaticPlayReportsAStuckBoardToo) {
    EnableAutoPlay();
    WriteLevel(1, Level(Side, NoMoves()));
    ASSERT_TRUE(OpenLevel(1));
    EXPECT_TRUE(FramesUntil(GameState::RegenLevel, 6).has_value());
}

TEST_F(MoveSearchInPlay, OneHintRoutineAtATimeAndNoneLeftCounted) {
    WriteLevel(1, Level(Side, NoMoves({"", "", "4 4 . 4"})));
    ASSERT_TRUE(OpenLevel(1));
    AI* ai = AI::THIS.get();
    int most = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        driver().RunFrame();
        most = std::max(most, ai->corCount);
    }
    EXPECT_EQ(most, 1);
    ai->gotTip = false;
    driver().RunSeconds(3);
    EXPECT_TRUE(ai->gotTip);
}

TEST_F(MoveSearchInPlay, AFoundMoveEndsTheRunOfFailedSearches) {
    WriteLevel(1, Level(Side, NoMoves({"", "", "4 4 . 4"})));
    ASSERT_TRUE(OpenLevel(1));
    AI::THIS->_noMatchAgainCnt = 1;
    driver().RunSeconds(2);
    EXPECT_EQ(AI::THIS->_noMatchAgainCnt, 0);
}

// Dumps of seeded random boards: the hint is none exactly when no swap is accepted.
TEST_F(MoveSearchInPlay, TheDumpsHintIsNoneExactlyWhenItCountsNoMoves) {
    WriteLevel(1, Level(9));
    for (int seed = 1; seed <= 12; ++seed) {
        // A fresh player each time: every opening spends one of the five lives.
        Platform::PlayerPrefs::Use(nullptr);
        ASSERT_TRUE(OpenLevel(1, seed)) << "seed " << seed;
        const std::string dump = Dump();
        const bool noMoves = dump.find("moves: 0\n") != std::string::npos;
        int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
        const std::size_t hint = dump.find("hint: ");
        ASSERT_NE(hint, std::string::npos) << dump;
        const bool hinted =
            std::sscanf(dump.c_str() + hint, "hint: %d,%d-%d,%d", &col1, &row1, &col2, &row2) == 4;
        EXPECT_EQ(noMoves, !hinted) << dump;
        if (!hinted) continue;
        ASSERT_TRUE(Piece(col1, row1) && Piece(col2, row2)) << dump;
        EXPECT_TRUE(Piece(col1, row1)->IsSwitchAccepted(Piece(col2, row2))) << dump;
    }
}

}  // namespace
}  // namespace Brisvale::Tests
