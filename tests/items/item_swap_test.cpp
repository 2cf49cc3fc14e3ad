// Swaps played with real press, drag and release on a level: taken back without a match, a move spent
// with one, cells that keep their piece, the special a swap leaves, and the trial swap that changes nothing.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/square.h"
#include "core/game_loop_check_manager.h"
#include "core/level_manager.h"
#include "gui/boost_icon.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/sprite_renderer.h"
#include "support/board_fixture.h"
#include "system/object_pooler.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::Level::LevelData;

// A 5 x 5 board dealt by the level, with no ready match. Two swaps are accepted: (3,4) onto (2,4)
// lines up three 3s in the bottom row, and (2,3) onto (2,4) four of them.
constexpr const char* kPlainBoard = R"({
  "version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 5, "stars": [100000, 200000, 300000],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 5, "maxCols": 5,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["0 1 2 3 4", "2 3 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 3 0 3 2"]}]})";

// The same board with a wire cage on (2,4), the cell the accepted swaps go through.
constexpr const char* kCagedBoard = R"({
  "version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 5, "stars": [100000, 200000, 300000],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 5, "maxCols": 5, "legend": {"W": ["EmptySquare", "WireBlock"]},
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o W o o"],
    "items": ["0 1 2 3 4", "2 3 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 3 0 3 2"]}]})";

// The plain board with a vertical striped piece on (0,0) and a package on (1,0), in their colours.
constexpr const char* kSpecialsBoard = R"({
  "version": 1, "limitType": "MOVES", "limit": 20, "colorLimit": 5, "stars": [100000, 200000, 300000],
  "target": "Stars", "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
  "fields": [{"maxRows": 5, "maxCols": 5,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["V0 P1 2 3 4", "2 3 4 0 1", "4 0 1 2 3", "1 2 3 4 0", "3 3 0 3 2"]}]})";

class ItemSwapTest : public BoardFixture {
protected:
    void Open(const char* level) {
        WriteLevel(1, level);
        ASSERT_TRUE(OpenLevel(1));
    }

    // Press, drag and release without waiting for the turn to end.
    void Drag(int c1, int r1, int c2, int r2) {
        const Platform::Vector2 start = Cell(c1, r1)->transform().position().xy();
        const Platform::Vector2 end = Cell(c2, r2)->transform().position().xy();
        driver().PressAt(start);
        driver().RunFrame();
        for (int step = 1; step <= 4; ++step) {
            driver().MoveTo(Platform::Vector2::Lerp(start, end, float(step) / 4));
            driver().RunFrame();
        }
        driver().ReleaseAt(end);
        driver().RunFrame();
    }

    // The board rows of the dump, without the move count, hint and state lines.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        std::istringstream lines(Dump());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("moves:", 0) != 0 && line.rfind("hint:", 0) != 0 && line.rfind("state:", 0) != 0)
                rows.push_back(line);
        return rows;
    }

    static std::string Token(const std::vector<std::string>& rows, int col, int row) {
        std::istringstream tokens(rows.at(static_cast<size_t>(row)));
        std::string token;
        for (int c = 0; c <= col; ++c) tokens >> token;
        return token;
    }

    static int Limit() { return LevelData::THIS->limit; }
    static int MoveID() { return LevelManager::THIS->moveID; }
};

TEST_F(ItemSwapTest, ASwapWithoutAMatchIsTakenBackAndCostsNothing) {
    Open(kPlainBoard);
    const std::string before = Dump();
    Item* left = Piece(0, 0);
    Item* right = Piece(1, 0);
    const int limit = Limit(), moveID = MoveID();
    ASSERT_TRUE(Swap(0, 0, 1, 0));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Piece(0, 0), left);
    EXPECT_EQ(Piece(1, 0), right);
    EXPECT_EQ(left->square.get(), Cell(0, 0));
    EXPECT_EQ(Limit(), limit);
    EXPECT_EQ(MoveID(), moveID);
    EXPECT_FALSE(LevelManager::THIS->DragBlocked());
    EXPECT_EQ(left->transform().position().xy(), Cell(0, 0)->transform().position().xy());
}

TEST_F(ItemSwapTest, AMatchingSwapSpendsAMoveAndBlocksInputUntilTheTurnEnds) {
    Open(kPlainBoard);
    const int limit = Limit(), moveID = MoveID();
    const int score = LevelManager::Score;
    Drag(3, 4, 2, 4);
    EXPECT_TRUE(LevelManager::THIS->DragBlocked());
    bool blockedThroughout = true;
    for (int frame = 0; frame < 20; ++frame) {
        driver().RunFrame();
        blockedThroughout &= LevelManager::THIS->DragBlocked() || IsStill();
    }
    EXPECT_TRUE(blockedThroughout);
    ASSERT_TRUE(RunUntilStill());
    EXPECT_EQ(Limit(), limit - 1);
    EXPECT_EQ(MoveID(), moveID + 1);
    EXPECT_FALSE(LevelManager::THIS->DragBlocked());
    EXPECT_GE(LevelManager::Score, score + 30) << "three pieces of 10 points";
}

TEST_F(ItemSwapTest, AFreeMoveLetsASwapWithoutAMatchStandAndIsUsedUp) {
    Open(kPlainBoard);
    auto* icon = Platform::GameObject::Create("FreeMove")->AddComponent<Scripts::GUI::BoostIcon>();
    icon->type = Scripts::Core::BoostType::FreeMove;
    LevelManager::THIS->SetActivatedBoost(icon);
    const int limit = Limit(), moveID = MoveID();
    const std::vector<std::string> before = Rows();
    ASSERT_TRUE(Swap(0, 0, 1, 0));
    const std::vector<std::string> after = Rows();
    EXPECT_EQ(Token(after, 0, 0), Token(before, 1, 0));
    EXPECT_EQ(Token(after, 1, 0), Token(before, 0, 0));
    EXPECT_EQ(Limit(), limit);
    EXPECT_EQ(MoveID(), moveID);
    EXPECT_EQ(LevelManager::THIS->ActivatedBoost()->type, Scripts::Core::BoostType::None);
}

TEST_F(ItemSwapTest, APieceInACellThatKeepsItCannotBeSwappedEitherWay) {
    Open(kCagedBoard);
    ASSERT_FALSE(Cell(2, 4)->CanGoOut()) << "the wire cage keeps its piece";
    const std::string before = Dump();
    const int limit = Limit(), moveID = MoveID();
    ASSERT_TRUE(Swap(2, 4, 3, 4)) << "out of the cage";
    ASSERT_TRUE(Swap(3, 4, 2, 4)) << "into the cage";
    ASSERT_TRUE(Swap(2, 3, 2, 4)) << "into the cage from above";
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Limit(), limit);
    EXPECT_EQ(MoveID(), moveID);
    EXPECT_FALSE(LevelManager::THIS->DragBlocked());
}

TEST_F(ItemSwapTest, FourInARowLeaveTheSpecialOnTheSwappedPieceInItsColour) {
    Open(kPlainBoard);
    Item* dragged = Piece(2, 3);
    ASSERT_EQ(dragged->color(), 3);
    ASSERT_TRUE(Swap(2, 3, 2, 4));
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(Token(rows, 2, 4), "H3") << Dump();
    Item* special = Piece(2, 4);
    ASSERT_NE(special, nullptr);
    EXPECT_NE(special, dragged) << "the special is a new piece from the pool";
    EXPECT_EQ(special->currentType, Scripts::Items::ItemsTypes::HORIZONTAL_STRIPED);
    EXPECT_EQ(special->color(), 3);
    EXPECT_EQ(special->square.get(), Cell(2, 4));
}

// Two specials that combine stand without a match and hold falls back with a blocker while their
// combination runs; that blocker must not hold up the swap that attached it.
TEST_F(ItemSwapTest, ASwapOfCombiningSpecialsIsNotHeldUpByItsOwnFallBlocker) {
    Open(kSpecialsBoard);
    Item* striped = Piece(0, 0);
    Item* package = Piece(1, 0);
    ASSERT_EQ(striped->currentType, Scripts::Items::ItemsTypes::VERTICAL_STRIPED);
    ASSERT_EQ(package->currentType, Scripts::Items::ItemsTypes::PACKAGE);
    striped->CombinableWithBonus = package->CombinableWithBonus = true;
    // Pending kinds change when the swap has run to its end.
    Item* marked = Piece(4, 4);
    marked->SetNextType(Scripts::Items::ItemsTypes::MARMALADE);
    const int moveID = MoveID();
    Drag(0, 0, 1, 0);
    driver().RunSeconds(1);
    EXPECT_EQ(MoveID(), moveID + 1);
    ASSERT_NE(Piece(4, 4), nullptr);
    EXPECT_EQ(Piece(4, 4)->currentType, Scripts::Items::ItemsTypes::MARMALADE);
    EXPECT_TRUE(RunUntilStill()) << "the pair's blocker goes with the pair";
}

// The trial swap the board dump and the move search use changes nothing at all.
TEST_F(ItemSwapTest, TryingEverySwapLeavesTheBoardAsItWas) {
    Open(kPlainBoard);
    const std::string before = Dump();
    struct PieceState {
        Item* piece;
        Scripts::Blocks::Square* cell;
        std::vector<int> orders;
    };
    std::vector<PieceState> states;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            PieceState state{Piece(c, r), Cell(c, r), {}};
            for (const auto& image : state.piece->SpriteRenderers)
                state.orders.push_back(image->sortingOrder);
            states.push_back(std::move(state));
        }
    }
    const int combo = LevelManager::THIS->combo;
    int accepted = 0;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (c + 1 < 5) accepted += Piece(c, r)->IsSwitchAccepted(Piece(c + 1, r));
            if (r + 1 < 5) accepted += Piece(c, r)->IsSwitchAccepted(Piece(c, r + 1));
        }
    }
    EXPECT_EQ(accepted, 2);
    EXPECT_TRUE(Piece(3, 4)->IsSwitchAccepted(Piece(2, 4)));
    EXPECT_TRUE(Piece(2, 3)->IsSwitchAccepted(Piece(2, 4)));
    EXPECT_FALSE(Piece(0, 0)->IsSwitchAccepted(Piece(2, 0))) << "only neighbours swap";
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(LevelManager::THIS->combo, combo);
    for (const PieceState& state : states) {
        EXPECT_EQ(state.cell->GetItem(), state.piece);
        EXPECT_EQ(state.piece->square.get(), state.cell);
        std::vector<int> orders;
        for (const auto& image : state.piece->SpriteRenderers) orders.push_back(image->sortingOrder);
        EXPECT_EQ(orders, state.orders);
    }
}

// What the trial swap answers is what the game does: every neighbouring pair, played for real on a
// freshly opened board, costs a move exactly when the trial accepted it.
TEST_F(ItemSwapTest, TheTrialSwapAgreesWithThePlayedSwap) {
    struct Pair {
        int c1, r1, c2, r2;
    };
    std::vector<Pair> pairs;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (c + 1 < 5) pairs.push_back({c, r, c + 1, r});
            if (r + 1 < 5) pairs.push_back({c, r, c, r + 1});
        }
    WriteLevel(1, kPlainBoard);
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::to_string(p.c1) + "," + std::to_string(p.r1) + " - " + std::to_string(p.c2) + "," +
                     std::to_string(p.r2));
        // A fresh store each time, so the lives every start spends never run out.
        Platform::PlayerPrefs::Use(nullptr);
        // The watchdog outlives scene loads; forty starts with one swap each and no idle second between
        // them would add up its blocked-input checks until it released a swap still animating.
        if (auto* watchdog = Scripts::Core::GameLoopCheckManager::Instance.get()) watchdog->counter = 0;
        ASSERT_TRUE(OpenLevel(1, 3));
        const bool predicted = Piece(p.c1, p.r1)->IsSwitchAccepted(Piece(p.c2, p.r2));
        const int moveID = MoveID();
        ASSERT_TRUE(Swap(p.c1, p.r1, p.c2, p.r2));
        EXPECT_EQ(MoveID() != moveID, predicted);
    }
}

TEST_F(ItemSwapTest, PiecesComeFromThePoolAndThePoolFreesNoneOverTurns) {
    Open(kPlainBoard);
    auto* pooler = Scripts::System::ObjectPooler::Instance.get();
    ASSERT_NE(pooler, nullptr);
    const auto& pool = *std::find_if(pooler->pools.begin(), pooler->pools.end(),
                                     [](const auto& p) { return p.poolName == "Item"; });
    const std::vector<Platform::Ref<Platform::GameObject>> before = pool.objects;
    ASSERT_TRUE(Swap(3, 4, 2, 4));
    ASSERT_TRUE(Swap(0, 0, 1, 0));
    for (const auto& object : before) EXPECT_TRUE(object) << "a pooled piece was freed";
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            Item* piece = Piece(c, r);
            ASSERT_NE(piece, nullptr);
            if (piece->currentType != Scripts::Items::ItemsTypes::NONE) continue;
            EXPECT_NE(std::find(pool.objects.begin(), pool.objects.end(), Platform::Ref(piece->gameObject())),
                      pool.objects.end());
        }
}

}  // namespace
}  // namespace Brisvale::Tests
