// The teleport effect: a passing piece's animation comes back once the timeline reaches its key, and a
// timeline that is not playing holds nobody.
#include "blocks/teleport_director.h"

#include <gtest/gtest.h>

#include "items/item_simple.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/timeline.h"
#include "scenes/square_template.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Blocks::TeleportDirector;

struct Passing {
    Scripts::Items::ItemSimple* piece;
    Platform::Animator* animator;
};

Passing PieceWithStoppedAnimation() {
    Platform::GameObject* object = Platform::GameObject::Create("Item");
    auto* piece = object->AddComponent<Scripts::Items::ItemSimple>();
    auto* animator = object->AddComponent<Platform::Animator>();
    // The animator starts switched off, so finding it enabled later shows that the director
    // switched it back on.
    animator->SetEnabled(false);
    piece->anim = animator;
    return {piece, animator};
}

TEST(TeleportDirectorTest, APieceShowsAgainAtTheTimelinesKey) {
    Platform::HeadlessDriver driver;
    auto* director = Scenes::TeleportEffectTemplate()->GetComponent<TeleportDirector>();
    ASSERT_NE(director, nullptr);
    director->SetTeleport(true);
    EXPECT_TRUE(director->isEntrance);
    Passing passing = PieceWithStoppedAnimation();
    // A counter rather than a flag, so that a callback run twice would be noticed.
    int called = 0;
    director->StartTeleport(passing.piece, [&] { ++called; });
    // Stops 0.05 s before the key; the next 0.1 s ends 0.05 s after it. Together the two checks
    // tie the callback to the key within that margin.
    driver.RunSeconds(director->endKey - 0.05f);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(passing.animator->enabled());
    driver.RunSeconds(0.1f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(passing.animator->enabled());
}

TEST(TeleportDirectorTest, WithoutAPlayingTimelineThePieceGoesOnAtOnce) {
    Platform::HeadlessDriver driver;
    // A bare object with only the director has no timeline to play.
    auto* director = Platform::GameObject::Create("Teleport")->AddComponent<TeleportDirector>();
    // The key is set above zero so that a director waiting for it would fail the test: no time is
    // run on the driver, and the callback must already have come when StartTeleport returns.
    director->endKey = 0.2f;
    Passing passing = PieceWithStoppedAnimation();
    int called = 0;
    director->StartTeleport(passing.piece, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(passing.animator->enabled());
}

}  // namespace
}  // namespace Brisvale::Tests
