// The package's idle animation: it wobbles while it waits, and rests once the flag is cleared (as the
// hint does) or it goes off.
#include "items/package_idle.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "items/special_board.h"
#include "platform/animator.h"
#include "platform/transform.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::PackageIdle;

class PackageIdleTest : public SpecialBoard {
protected:
    // The largest swell of the image's width over its rest width in `frames` frames, and the image's
    // height share at that moment.
    struct Swell {
        float width = 0, height = 0;
    };
    Swell Watch(const Scripts::Items::Item& package, int frames) {
        Swell widest;
        const Platform::Vector3 rest = package.defaultTransformScale;
        for (int frame = 0; frame < frames; ++frame) {
            driver().RunFrame();
            const Platform::Vector3 now = package.itemAnimTransform->localScale();
            if (std::abs(now.x / rest.x - 1) > std::abs(widest.width))
                widest = {now.x / rest.x - 1, now.y / rest.y - 1};
        }
        return widest;
    }
};

TEST_F(PackageIdleTest, APackageWobblesUntilItsFlagIsCleared) {
    WriteLevel(1, LevelJson(ItemRows({{3, 2, "P3"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    Scripts::Items::Item* package = Piece(3, 2);
    ASSERT_NE(package, nullptr);
    const Swell wobble = Watch(*package, 90);
    EXPECT_TRUE(package->anim->IsInState(PackageIdle::State));
    EXPECT_NEAR(std::abs(wobble.width), PackageIdle::Amplitude, 0.01f);
    EXPECT_NEAR(wobble.height, -wobble.width, 0.001f) << "stretched one way as it is squashed the other";

    package->anim->SetBool(PackageIdle::State, false);
    driver().RunFrame();
    EXPECT_EQ(package->itemAnimTransform->localScale(), package->defaultTransformScale);
    EXPECT_EQ(Watch(*package, 90).width, 0);
    EXPECT_TRUE(package->anim->IsInState("idle"));
}

TEST_F(PackageIdleTest, APlainPieceDoesNotWobble) {
    WriteLevel(1, LevelJson(ItemRows({{3, 2, "P3"}}), 6));
    ASSERT_TRUE(OpenLevel(1));
    Scripts::Items::Item* plain = Piece(2, 2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Watch(*plain, 90).width, 0);
    EXPECT_FALSE(plain->anim->IsInState(PackageIdle::State));
}

}  // namespace
}  // namespace Brisvale::Tests
