// The waiting conditions of the turn loop: each takes its snapshot once and then only tests flags.
#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "support/board_fixture.h"
#include "system/wait_while_collect.h"
#include "system/wait_while_destroying.h"
#include "system/wait_while_fall.h"
#include "targets/animate_items.h"

namespace Brisvale::Tests {

using Platform::GameObject;
using Platform::Ref;
using Scripts::Core::LevelManager;
using Scripts::Items::Item;
using Scripts::TargetScripts::AnimateItems;

namespace {

// Without a move; never reshuffled, so nothing moves unless a test makes it.
constexpr const char* SmallField = R"("maxRows": 3, "maxCols": 3, "noRegenLevel": true,
    "blocks": ["o o o", "o o o", "o o o"],
    "items": ["0 1 2", "1 2 0", "2 0 1"])";

// The level is opened in SetUp and not in a constructor because the ASSERT macros leave by a plain
// return, which a constructor doesn't allow. The level file has to be written before it is opened.
class WaitConditionsTest : public BoardFixture {
protected:
    void SetUp() override {
        WriteLevel(1, LevelJson(SmallField, 3));
        ASSERT_TRUE(OpenLevel(1));
    }
};

}  // namespace

// The first half sets the flags by hand and runs no frame, so nothing on the board can change them
// between two checks. The second half uses a real fall.
TEST_F(WaitConditionsTest, WaitWhileFallHoldsOnlyForActiveFallingPiecesOfItsSnapshot) {
    Item* piece = Piece(1, 1);
    ASSERT_TRUE(piece);
    piece->falling = true;
    Scripts::System::WaitWhileFall wait(Field()->GetItems(false, {}, false));
    EXPECT_FALSE(wait.IsDone());
    piece->gameObject()->SetActive(false);
    EXPECT_TRUE(wait.IsDone()) << "an inactive piece is not waited for";
    piece->gameObject()->SetActive(true);
    // Set again so that the next check doesn't depend on whether switching the piece off and on
    // keeps the flag.
    piece->falling = true;
    EXPECT_FALSE(wait.IsDone());
    piece->falling = false;
    EXPECT_TRUE(wait.IsDone());

    // Taken while the board is still, so none of its pieces is falling.
    Scripts::System::WaitWhileFall before(Field()->GetItems(false, {}, false));
    // A piece the refill makes after the snapshot is not waited for.
    Item* top = Piece(1, 0);
    ASSERT_TRUE(top);
    top->DestroyItem();
    // Waits for a different piece that is already falling. Without the last condition, the second
    // snapshot might hold nothing to wait for.
    ASSERT_TRUE(
        driver().RunUntil([&] { return Piece(1, 0) && Piece(1, 0) != top && Piece(1, 0)->falling; }, 120));
    EXPECT_TRUE(before.IsDone());
    Scripts::System::WaitWhileFall after(Field()->GetItems(false, {}, false));
    EXPECT_FALSE(after.IsDone());
    EXPECT_TRUE(RunUntilStill());
    EXPECT_TRUE(after.IsDone());
}

// The checks fall at 0.5 and 1.1 seconds, on either side of the one second limit. Passing it does
// not end the wait by itself; it ends once the forced destruction has finished.
TEST_F(WaitConditionsTest, WaitWhileDestroyingForcesAStuckDestructionAfterOneSecond) {
    // Held as a Ref because the piece is destroyed during the test and its address is asked for
    // afterwards.
    Ref<Item> stuck = Piece(0, 2);
    ASSERT_TRUE(stuck);
    // Only the flag is set and no destruction is begun, so nothing would ever finish it: this is
    // the stuck state.
    stuck->destroying = true;
    Scripts::System::WaitWhileDestroying wait(Field()->GetItems(false, {}, false));
    driver().RunSeconds(0.5f);
    EXPECT_FALSE(wait.IsDone());
    EXPECT_EQ(Piece(0, 2), stuck.get()) << "before the second is up the piece is only waited for";
    driver().RunSeconds(0.6f);
    EXPECT_FALSE(wait.IsDone()) << "the forced retry destroys it again and keeps waiting";
    EXPECT_TRUE(driver().RunUntil([&] { return wait.IsDone(); }, 120));
    EXPECT_TRUE(RunUntilStill());
    EXPECT_NE(Piece(0, 2), stuck.get());
}

// Needs no board, so it runs on a bare driver. "block flight" leaves its target flag unset and
// must not hold the wait.
TEST(WaitWhileCollectTest, HoldsWhileTheTargetFlightsOfItsSnapshotExist) {
    Platform::HeadlessDriver driver;
    Platform::PlayerPrefs::Use(nullptr);
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    auto* counted = GameObject::Create("flight")->AddComponent<AnimateItems>();
    counted->target = true;
    auto* block = GameObject::Create("block flight")->AddComponent<AnimateItems>();
    level->animateItems = {counted, block};

    // The later flight goes into the very list passed here, so the wait may not look at that list
    // again.
    Scripts::System::WaitWhileCollect wait(level->animateItems);
    auto* later = GameObject::Create("later flight")->AddComponent<AnimateItems>();
    later->target = true;
    level->animateItems.emplace_back(later);
    EXPECT_FALSE(wait.IsDone());
    Platform::Object::Destroy(counted->gameObject());
    // The destroyed flight is gone after this frame. The other two still exist, and the wait must
    // end all the same.
    driver.RunFrame();
    EXPECT_TRUE(wait.IsDone()) << "neither a flight that counts for no target nor a later one is waited for";
}

}  // namespace Brisvale::Tests
