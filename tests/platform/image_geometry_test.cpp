#include "platform/image_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/image.h"

using namespace Brisvale::Platform;

namespace {

Sprite PanelSprite() {
    Sprite s;
    s.name = "panel";
    s.region = {100, 200, 96, 96};
    s.border = {32, 32, 32, 32};
    return s;
}

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST(ImageGeometry, SlicedKeepsTheCornersAndStretchesTheMiddle) {
    Sprite s = PanelSprite();
    std::array<ImageGeometry::Piece, 9> pieces;
    ASSERT_EQ(ImageGeometry::Sliced({0, 0, 400, 300}, s, 1, pieces), 9);
    // Bottom-left corner: 32 x 32 units showing the sprite's bottom-left 32 x 32 pixels.
    EXPECT_EQ(pieces[0].local.width, 32);
    EXPECT_EQ(pieces[0].local.height, 32);
    EXPECT_EQ(pieces[0].uv.u0, 100);
    EXPECT_EQ(pieces[0].uv.v0, 296);
    EXPECT_EQ(pieces[0].uv.u1, 132);
    EXPECT_EQ(pieces[0].uv.v1, 264);
    // The middle stretches over what is left and shows the sprite's middle.
    const auto& middle = pieces[4];
    EXPECT_EQ(middle.local.x, 32);
    EXPECT_EQ(middle.local.width, 336);
    EXPECT_EQ(middle.local.height, 236);
    EXPECT_EQ(middle.uv.u1 - middle.uv.u0, 32);
    // Top-right corner.
    EXPECT_EQ(pieces[8].local.x, 368);
    EXPECT_EQ(pieces[8].local.y, 268);
}

TEST(ImageGeometry, BordersShrinkTogetherWhenTheRectangleIsSmall) {
    Sprite s = PanelSprite();
    std::array<ImageGeometry::Piece, 9> pieces;
    // 40 units wide cannot hold two 32-unit borders: each becomes 20 and the middle column goes.
    int n = ImageGeometry::Sliced({0, 0, 40, 200}, s, 1, pieces);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(pieces[0].local.width, 20);
    EXPECT_EQ(pieces[1].local.x, 20);
    // Two units per sprite pixel doubles the borders.
    ASSERT_EQ(ImageGeometry::Sliced({0, 0, 400, 300}, s, 2, pieces), 9);
    EXPECT_EQ(pieces[0].local.width, 64);
}

TEST(ImageGeometry, HorizontalAndVerticalFillsCutFromTheirOrigin) {
    ImageGeometry::Piece whole{{0, 0, 200, 100}, {0, 50, 100, 0}};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect local;
        ImageGeometry::Uv uv;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}, {0, 50, 25, 0}},
        {FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}, {75, 50, 100, 0}},
        {FillMethod::Vertical, 0, 0.5f, {0, 0, 200, 50}, {0, 50, 100, 25}},
        {FillMethod::Vertical, 1, 0.5f, {0, 50, 200, 50}, {0, 25, 100, 0}},
        {FillMethod::Horizontal, 0, 3.0f, {0, 0, 200, 100}, {0, 50, 100, 0}},  // clamped to whole
    };
    for (const Case& c : cases) {
        auto part = ImageGeometry::Filled(whole, c.method, c.origin, c.amount);
        ASSERT_TRUE(part.has_value());
        EXPECT_EQ(part->local.x, c.local.x);
        EXPECT_EQ(part->local.y, c.local.y);
        EXPECT_EQ(part->local.width, c.local.width);
        EXPECT_EQ(part->local.height, c.local.height);
        EXPECT_EQ(part->uv.u0, c.uv.u0);
        EXPECT_EQ(part->uv.v0, c.uv.v0);
        EXPECT_EQ(part->uv.u1, c.uv.u1);
        EXPECT_EQ(part->uv.v1, c.uv.v1);
    }
    EXPECT_FALSE(ImageGeometry::Filled(whole, FillMethod::Horizontal, 0, 0).has_value());
    EXPECT_FALSE(ImageGeometry::Filled(whole, FillMethod::Vertical, 0, -1).has_value());
}

TEST(ImageGeometry, RadialFillWalksTheEdgeFromItsOrigin) {
    Rect r{-50, -50, 100, 100};
    std::array<Vector2, 6> p;
    // A quarter, clockwise from the bottom: bottom centre, the bottom-left corner, the left centre.
    ASSERT_EQ(ImageGeometry::RadialOutline(r, 0, 0.25f, true, p), 3);
    ExpectNear(p[0], {0, -50}, "start");
    ExpectNear(p[1], {-50, -50}, "corner");
    ExpectNear(p[2], {-50, 0}, "end");
    // Anticlockwise from the top, a tenth (36 degrees): along the top edge, short of the corner.
    ASSERT_EQ(ImageGeometry::RadialOutline(r, 2, 0.1f, false, p), 2);
    ExpectNear(p[0], {0, 50}, "start");
    ExpectNear(p[1], {-50 * std::tan(36 * 3.14159265f / 180), 50}, "end on the top edge");
    // Almost full: every corner passed.
    ASSERT_EQ(ImageGeometry::RadialOutline(r, 1, 0.99f, true, p), 6);
    ExpectNear(p[0], {50, 0}, "start at the right");
    ExpectNear(p[1], {50, -50}, "clockwise goes down first");
    EXPECT_EQ(ImageGeometry::RadialOutline(r, 0, 0, true, p), 0);
    // Angles are even on the squashed square: a wide rectangle's half reaches the opposite edge centre.
    ASSERT_EQ(ImageGeometry::RadialOutline({0, 0, 400, 100}, 3, 0.5f, true, p), 4);
    ExpectNear(p[0], {0, 50}, "left centre");
    ExpectNear(p[3], {400, 50}, "right centre");
}

TEST(ImageGeometry, UvAtInterpolatesAcrossThePiece) {
    ImageGeometry::Piece piece{{10, 20, 100, 50}, {200, 300, 300, 250}};
    ExpectNear(ImageGeometry::UvAt(piece, {10, 20}), {200, 300}, "lower-left");
    ExpectNear(ImageGeometry::UvAt(piece, {60, 45}), {250, 275}, "centre");
    ExpectNear(ImageGeometry::UvAt(piece, {110, 70}), {300, 250}, "upper-right");
}

}  // namespace
