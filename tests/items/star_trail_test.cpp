// The marmalade flier's trail: on while the flier flies to a target, its dots behind the flier along the
// way it came, shrinking towards the tail; off again once the marmalade is done.
#include "items/star_trail.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "items/item_marmalade.h"
#include "items/marmalade_fly.h"
#include "items/special_board.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::StarTrail;

class StarTrailTest : public SpecialBoard {};

int ShownDots(const StarTrail& trail) {
    int shown = 0;
    for (int i = 0; i < StarTrail::Dots; ++i) shown += trail.Dot(i)->gameObject()->activeInHierarchy();
    return shown;
}

// Three 5s down column 3 through the marmalade on (3,0), whose flier makes two hops.
TEST_F(StarTrailTest, TheTrailFollowsTheFlierInFlightOnly) {
    WriteLevel(1, LevelJson(ItemRows({{3, 0, "R5"}, {4, 2, "5"}}), 6, R"("enableMarmalade": true,)"));
    ASSERT_TRUE(OpenLevel(1));
    auto* marmalade = Piece(3, 0)->gameObject()->GetComponent<Scripts::Items::ItemMarmalade>();
    ASSERT_NE(marmalade, nullptr);
    ASSERT_EQ(marmalade->marmalades.size(), 1u);
    Scripts::Items::MarmaladeFly* flier = marmalade->marmalades.front().get();
    const StarTrail* trail = flier->StarTrailRanderer.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(ShownDots(*trail), 0) << "nothing at rest";

    ASSERT_TRUE(Drag(4, 2, 3, 2));
    int framesOn = 0, flightsSeen = 0, longest = 0;
    bool wasOn = false;
    for (int frame = 0; frame < 10 * 60 && marmalade->gameObject()->activeInHierarchy(); ++frame) {
        driver().RunFrame();
        const bool on = trail->isOn();
        flightsSeen += on && !wasOn;
        wasOn = on;
        if (!on) {
            EXPECT_EQ(ShownDots(*trail), 0);
            continue;
        }
        ++framesOn;
        const int shown = ShownDots(*trail);
        longest = std::max(longest, shown);
        if (shown < 2) continue;
        // The dots shrink from the head, close behind the flier, to the tail.
        const Platform::Vector3 flierAt = flier->transform().position();
        EXPECT_LT(Platform::Vector2::Distance(trail->Dot(0)->transform().position().xy(), flierAt.xy()),
                  StarTrail::Length / StarTrail::Dots + 0.01f);
        EXPECT_GT(trail->Dot(0)->bounds().width, trail->Dot(shown - 1)->bounds().width);
        EXPECT_EQ(trail->Dot(0)->sortingLayerName(), "Effects");
    }
    EXPECT_GE(longest, StarTrail::Dots / 2) << "a streak of dots at its longest";
    EXPECT_EQ(flightsSeen, 2) << "one trail per hop";
    EXPECT_GT(framesOn, 20);
    EXPECT_FALSE(trail->isOn());
    EXPECT_EQ(ShownDots(*trail), 0);
    ASSERT_TRUE(ReleaseAndSettle()) << Dump();
}

}  // namespace
}  // namespace Brisvale::Tests
