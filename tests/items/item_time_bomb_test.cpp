// The time bomb: its count goes down at every turn's end, warns at 3, fails the level at 0, and goes with
// a line like any piece; two bombs swapped without a match are taken back.
#include "items/item_time_bomb.h"

#include <gtest/gtest.h>

#include "items/special_board.h"
#include "level/level_data.h"
#include "platform/text.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Core::GameState;
using Scripts::Core::LevelManager;
using Scripts::Items::itemTimeBomb;

class ItemTimeBombTest : public SpecialBoard {
protected:
    itemTimeBomb* Open(const std::vector<Placed>& placed, int col, int row) {
        WriteLevel(1, LevelJson(ItemRows(placed, R"(, "bombTimer": 4)"), 6));
        EXPECT_TRUE(OpenLevel(1));
        return dynamic_cast<itemTimeBomb*>(Piece(col, row));
    }

    static void EndTurn() {
        LevelManager::OnTurnEnd.Invoke();
        LevelManager::THIS->CheckWinLose();
    }
};

TEST_F(ItemTimeBombTest, CountsDownWarnsAtThreeAndFailsTheLevelAtZero) {
    itemTimeBomb* bomb = Open({{3, 3, "T2"}}, 3, 3);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->timer, 4) << "the field's bombTimer";
    ASSERT_TRUE(bomb->timerLabel);
    EXPECT_EQ(bomb->timerLabel->text, "4");
    const Platform::Color grey = bomb->timerLabel->color;
    EndTurn();
    EXPECT_EQ(bomb->timer, 3);
    EXPECT_EQ(bomb->timerLabel->text, "3");
    EXPECT_NE(bomb->timerLabel->color, grey) << "the warning turns the count red";
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Playing);
    EndTurn();
    EndTurn();
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Playing);
    EndTurn();
    EXPECT_EQ(bomb->timer, 0);
    EXPECT_EQ(bomb->timerLabel->text, "0");
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::BombFailed);
    EndTurn();
    EXPECT_EQ(bomb->timer, 0) << "never below 0";
}

TEST_F(ItemTimeBombTest, AContinueAddsMovesToEveryBomb) {
    itemTimeBomb* bomb = Open({{3, 3, "T2"}, {1, 3, "T1"}}, 3, 3);
    ASSERT_NE(bomb, nullptr);
    auto* other = dynamic_cast<itemTimeBomb*>(Piece(1, 3));
    ASSERT_NE(other, nullptr);
    itemTimeBomb::AddMovesToAll(5);
    EXPECT_EQ(bomb->timer, 9);
    EXPECT_EQ(other->timer, 9);
    EXPECT_EQ(bomb->timerLabel->text, "9");
}

// Three 5s down column 3 through the horizontal striped piece on (3,0) clear row 0 with the bomb in it.
TEST_F(ItemTimeBombTest, ABombHitByALineGoesAndTheLevelGoesOn) {
    itemTimeBomb* bomb = Open({{3, 0, "H5"}, {4, 2, "5"}, {6, 0, "T2"}}, 6, 0);
    ASSERT_NE(bomb, nullptr);
    bomb->timer = 1;
    ASSERT_TRUE(Swap(4, 2, 3, 2));
    EXPECT_FALSE(bomb->gameObject()->activeInHierarchy());
    EXPECT_EQ(LevelManager::THIS->gameStatus(), GameState::Playing);
}

TEST_F(ItemTimeBombTest, TwoBombsSwappedWithoutAMatchAreTakenBack) {
    itemTimeBomb* bomb = Open({{3, 3, "T2"}, {4, 3, "T1"}}, 3, 3);
    const int moveID = LevelManager::THIS->moveID;
    ASSERT_TRUE(Swap(3, 3, 4, 3));
    EXPECT_EQ(Piece(3, 3), bomb);
    EXPECT_EQ(LevelManager::THIS->moveID, moveID);
}

// Giving up on a bomb loss: the limit goes to 0, the bomb grows, shakes and bursts, then the callback runs.
TEST_F(ItemTimeBombTest, TheFailurePresentationBurstsTheBombAndEnds) {
    itemTimeBomb* bomb = Open({{3, 3, "T2"}}, 3, 3);
    ASSERT_NE(bomb, nullptr);
    bool finished = false;
    bomb->ExlodeAnimation(true, [&finished] { finished = true; });
    EXPECT_EQ(Scripts::Level::LevelData::THIS->limit, 0);
    driver().RunSeconds(0.5f);
    EXPECT_TRUE(bomb->gameObject()->activeInHierarchy()) << "still shaking";
    driver().RunSeconds(2);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(bomb->gameObject()->activeInHierarchy());
    EXPECT_NE(Piece(3, 3), bomb) << "its cell lost it";
}

}  // namespace
}  // namespace Brisvale::Tests
