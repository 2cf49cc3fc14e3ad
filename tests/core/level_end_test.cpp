// The end of a level played with real swaps: the leftover bonus, the stored results, the continue offer
// for moves and bombs, giving up, and the windows that open once per end.
#include <string>

#include <gtest/gtest.h>

#include "core/init_script.h"
#include "core/level_manager.h"
#include "core/pre_failed.h"
#include "gui/animation_event_manager.h"
#include "gui/menu_reference.h"
#include "items/item_time_bomb.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "support/board_fixture.h"

namespace Brisvale::Tests {

namespace {

using Platform::PlayerPrefs;
using Scripts::Core::GameState;
using Scripts::Core::InitScript;
using Scripts::Core::LevelManager;
using Scripts::GUI::AnimationEventManager;
using Scripts::GUI::MenuReference;

// Yellow completes the top row, red the bottom row; nothing else on the board matches.
constexpr Scripts::Items::Move Yellow{2, 0, 3, 0};
// Column 2 of row 3 holds 0 and of row 4 holds 1; after the swap the bottom row reads 0 0 0 2 3.
constexpr Scripts::Items::Move Red{2, 3, 2, 4};
// The middle rows are each shifted by one number, so no three alike stand in a line before the
// first swap. The limit of moves and the target are added by LevelText.
constexpr const char* PlainField = R"({"maxRows": 5, "maxCols": 5, "bombTimer": 1,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["1 1 2 1 4", "1 2 3 4 0", "2 3 4 0 1", "3 4 0 1 2", "0 0 1 2 3"]})";
// The same with a time bomb that goes off after one move.
constexpr const char* BombField = R"({"maxRows": 5, "maxCols": 5, "bombTimer": 1,
    "blocks": ["o o o o o", "o o o o o", "o o o o o", "o o o o o", "o o o o o"],
    "items": ["1 1 2 1 4", "1 2 3 4 0", "T2 3 4 0 1", "3 4 0 1 2", "0 0 1 2 3"]})";

// A level won by three red pieces (or never, with `redCount` out of reach).
std::string LevelText(int limit, int redCount, const char* field = PlainField,
                      const char* stars = "[100000, 200000, 300000]") {
    // The pieces are joined as they are, without escaping, so the field and the stars have to be
    // valid JSON already.
    return R"({"version": 1, "limitType": "MOVES", "limit": )" + std::to_string(limit) +
           R"(, "colorLimit": 5, "stars": )" + stars +
           R"(, "target": "CollectItems", "targets": [{"type": "CollectItems", "count": )" +
           std::to_string(redCount) +
           R"(, "sprites": ["item_red"]}], "subTargets": [{"count": 1}], "fields": [)" + field + "]}";
}

// Counts the win and loss events of one level, so that tests can tell an end that happened once
// from one that was repeated.
class LevelEndTest : public BoardFixture {
protected:
    LevelManager& Level() const { return *LevelManager::THIS; }
    MenuReference& Menus() const { return *MenuReference::THIS; }

    void Open(const std::string& level) {
        // A failed ASSERT leaves only this helper, not the test that called it, and needs the
        // function to return void.
        ASSERT_TRUE(OpenLevelJson(level));
        wins = LevelManager::OnWin.Subscribe([this] { ++won; });
        losses = LevelManager::OnLose.Subscribe([this] { ++lost; });
    }
    // Plays the swap and runs long enough for the bonus, the banners and the window delays.
    void PlayAndWait(const Scripts::Items::Move& move, float seconds = 20) {
        // The result is not checked here, since the swap may end the level; the tests look at the
        // state afterwards instead.
        Swap(move);
        driver().RunSeconds(seconds);
    }
    AnimationEventManager& Controller(const Platform::Ref<Platform::GameObject>& window) const {
        // The component is dereferenced unchecked, so the window passed in must carry an
        // AnimationEventManager.
        return *window->GetComponent<AnimationEventManager>();
    }

    int won = 0;
    int lost = 0;
    // Kept as members so that the subscriptions last through the whole test and not just through
    // Open.
    Platform::Subscription wins;
    Platform::Subscription losses;
};

}  // namespace

TEST_F(LevelEndTest, AWinWithMovesLeftTurnsThemIntoBonusAndOpensTheWinWindowOnce) {
    // Five moves with one used leave four for the bonus, which is worth at least 4 * 200 = 800
    // points.
    Open(LevelText(5, 3));
    int scoreAtWin = -1;
    // Without waiting for a still board: the level ends before the board would be still.
    Press(Red.col1, Red.row1);
    DragTo(Red.col2, Red.row2);
    Release(Red.col2, Red.row2);
    ASSERT_TRUE(driver().RunUntil([&] { return Level().gameStatus() == GameState::PreWinAnimations; }, 600));
    // Taken before the leftover moves are paid out, so that the rise from here on is the bonus
    // alone.
    scoreAtWin = LevelManager::Score;
    ASSERT_TRUE(driver().RunUntil([&] { return Level().gameStatus() == GameState::Win; }, 60 * 60));
    EXPECT_GE(LevelManager::Score, scoreAtWin + 4 * 200) << "four leftover moves, 200 points a trail";
    // The bonus uses up the moves it pays for.
    EXPECT_EQ(Level().levelData->limit, 0);
    // Time for the window to open, and for a second win event to show itself if there were one.
    driver().RunSeconds(2);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(Menus().MenuComplete->activeSelf());
    // Winning level 1 makes level 2 the furthest one reached.
    EXPECT_EQ(PlayerPrefs::GetInt("ReachedLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Score1"), LevelManager::Score);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount"), Level().stars);
}

// The only move also collects the three red pieces. The met target has to count before the empty
// limit, or the win would become an offer to continue.
TEST_F(LevelEndTest, ReachingTheLimitWithTheTargetMetWinsWithoutABonus) {
    Open(LevelText(1, 3));
    PlayAndWait(Red);
    EXPECT_EQ(Level().gameStatus(), GameState::Win);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(lost, 0);
}

TEST_F(LevelEndTest, StoredResultsOnlyRise) {
    // Better results than this win can bring are stored before the level opens; all three must
    // still be there afterwards.
    PlayerPrefs::SetInt("Level.001.StarsCount", 3);
    PlayerPrefs::SetInt("Score1", 1000000);
    PlayerPrefs::SetInt("ReachedLevel", 7);
    // Thresholds this low give three stars in one swap, so the missing extra gem is due to the
    // stored stars and not to a poor score.
    Open(LevelText(1, 3, PlainField, "[10, 20, 30]"));
    // Includes the ordinary reward of a win, so that only the gem for first reaching three stars
    // could make a difference.
    const int gems = InitScript::Gems + Level().winRewardAmount;
    PlayAndWait(Red);
    ASSERT_EQ(Level().gameStatus(), GameState::Win);
    EXPECT_EQ(Level().stars, 3);
    EXPECT_FALSE(Level()._firstStar3) << "three stars were stored already";
    EXPECT_EQ(InitScript::Gems, gems);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Score1"), 1000000);
    EXPECT_EQ(PlayerPrefs::GetInt("ReachedLevel"), 7) << "an earlier level leaves the reached level";
}

// The same level as in the test before but with no stars stored, so this win pays one gem on top
// of the ordinary reward.
TEST_F(LevelEndTest, AFirstThreeStarWinGivesAGem) {
    Open(LevelText(1, 3, PlainField, "[10, 20, 30]"));
    const int gems = InitScript::Gems + Level().winRewardAmount;
    PlayAndWait(Red);
    ASSERT_EQ(Level().gameStatus(), GameState::Win);
    EXPECT_TRUE(Level()._firstStar3);
    EXPECT_EQ(InitScript::Gems, gems + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount"), 3);
}

TEST_F(LevelEndTest, AContinueAddsMovesAndPlayGoesOn) {
    // One move cannot be enough for ten red pieces, and the yellow match spends it, so the level
    // ends at the offer to continue.
    Open(LevelText(1, 10));
    PlayAndWait(Yellow, 8);
    ASSERT_EQ(Level().gameStatus(), GameState::PreFailed);
    ASSERT_TRUE(Menus().PreFailed->activeSelf());
    EXPECT_TRUE(Menus().PreFailed->GetComponent<Scripts::Core::PreFailed>()->IsFail());
    // Read once the offer is open, so that the difference afterwards is the price of the continue
    // alone.
    const int gems = InitScript::Gems;
    Controller(Menus().PreFailed).BuyFailed(nullptr);
    driver().RunSeconds(2);
    EXPECT_EQ(Level().gameStatus(), GameState::Playing);
    // The limit had run down to 0, so it now equals exactly the moves that were bought.
    EXPECT_EQ(Level().levelData->limit, Level().ExtraFailedMoves);
    EXPECT_EQ(InitScript::Gems, gems - Level().FailedCost);
    EXPECT_FALSE(Level()._isLose);
    // The loss is not announced while the offer is open, so a continue leaves no loss event
    // behind.
    EXPECT_EQ(lost, 0);
    ASSERT_TRUE(RunUntilStill()) << "play goes on";
}

TEST_F(LevelEndTest, TooFewGemsKeepTheOfferOpenAndSpendNothing) {
    Open(LevelText(1, 10));
    // Comes after Open, as it needs a running InitScript; one gem is less than the continue costs.
    InitScript::Instance->SetGems(1);
    PlayAndWait(Yellow, 8);
    ASSERT_TRUE(Menus().PreFailed->activeSelf());
    Controller(Menus().PreFailed).BuyFailed(nullptr);
    driver().RunSeconds(2);
    EXPECT_EQ(InitScript::Gems, 1);
    // The refused payment must leave both the state and the window alone, so that the player can
    // still decide.
    EXPECT_EQ(Level().gameStatus(), GameState::PreFailed);
    EXPECT_TRUE(Menus().PreFailed->activeSelf());
}

TEST_F(LevelEndTest, GivingUpLosesOnceAndTheLostWindowLeadsToTheMap) {
    Open(LevelText(1, 10));
    PlayAndWait(Yellow, 8);
    ASSERT_TRUE(Menus().PreFailed->activeSelf());
    // Declining the offer is what turns the failed level into a lost one and raises the loss
    // event.
    Controller(Menus().PreFailed).GiveUp();
    driver().RunSeconds(2);
    EXPECT_EQ(Level().gameStatus(), GameState::GameOver);
    EXPECT_TRUE(Menus().MenuFailed->activeSelf());
    EXPECT_FALSE(Menus().PreFailed->activeSelf());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(won, 0);
    // In the lost window Play does not restart the level: it closes the window and goes back to
    // the map.
    Controller(Menus().MenuFailed).Play();
    driver().RunFrames(2);
    EXPECT_EQ(Level().gameStatus(), GameState::Map);
    EXPECT_FALSE(Menus().MenuFailed->activeSelf());
}

TEST_F(LevelEndTest, ABombAtZeroOpensTheBombContinueWhichAddsNoMoves) {
    // With 20 moves the limit cannot be what ends this level. The bomb starts at 1, and the red
    // match in the bottom row leaves it standing, so that one move takes it to 0.
    Open(LevelText(20, 10, BombField));
    PlayAndWait(Red, 3);
    ASSERT_EQ(Level().gameStatus(), GameState::BombFailed);
    ASSERT_TRUE(Menus().PreFailed->activeSelf());
    EXPECT_FALSE(Menus().PreFailed->GetComponent<Scripts::Core::PreFailed>()->IsFail()) << "the bomb panel";
    // Must be the same after the continue: the price buys time for the bombs and no moves.
    const int limit = Level().levelData->limit;
    Controller(Menus().PreFailed).BuyFailed(nullptr);
    driver().RunSeconds(2);
    EXPECT_EQ(Level().gameStatus(), GameState::Playing);
    EXPECT_EQ(Level().levelData->limit, limit);
    int bombs = 0;
    // The cast gives null for every other kind of piece, so only the bombs are counted and
    // checked.
    for (const auto& piece : Level().field()->GetItems())
        if (auto* bomb = dynamic_cast<Scripts::Items::itemTimeBomb*>(piece.get())) {
            ++bombs;
            EXPECT_EQ(bomb->timer, 5) << "the continue gives every bomb on the board five more moves";
        }
    // Without this the test would also pass on a board with no bomb left, where the loop checks
    // nothing.
    EXPECT_GT(bombs, 0);
}

TEST_F(LevelEndTest, OneJumpPastTheThirdThresholdGivesThreeStarsAtOnce) {
    Open(LevelText(20, 10, PlainField, "[100, 300, 500]"));
    // Written directly, without play: 600 is past 100, 300 and 500 together, and a single
    // CheckStars has to award all three stars.
    LevelManager::Score = 600;
    Level().CheckStars();
    EXPECT_EQ(Level().stars, 3);
    LevelManager::Score = 0;
    Level().CheckStars();
    EXPECT_EQ(Level().stars, 3) << "stars never fall during a level";
}

}  // namespace Brisvale::Tests
