/*
 * Checks how anchors, anchored position, size and pivot turn into rectangles on screen, and how
 * these respond to resizes, moves, scaling, rotation and changed anchors. Each test sets up a 540
 * x 960 driver before its canvas, a size at which one canvas unit is one pixel, then hangs
 * elements under the canvas or under each other. World rectangles are in pixels from the
 * bottom-left corner, while anchored positions stay in canvas units. After a screen resize the
 * canvas is placed again before its elements sync; transform, anchor and pivot changes are read
 * back directly.
 */
#include "platform/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/headless_driver.h"
#include "platform/screen.h"
#include "ui_test_scene.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::MakeCanvas;
using Brisvale::Testing::MakeElement;

namespace {

// The tolerance absorbs float rounding, and the non-fatal checks let the remaining cases of a loop
// still run.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The layout walk runs every frame; a test that changes the screen syncs the way a frame would.
void Relayout(Canvas* canvas, std::initializer_list<RectTransform*> rects) {
    // The canvas goes first because the expected rectangles depend on its new size and scale.
    canvas->PlaceOnScreen();
    for (RectTransform* rect : rects) rect->Sync();
}

TEST(RectTransform, AnchoredElementFollowsTheScreenSize) {
    HeadlessDriver driver(540, 960);
    Canvas* canvas = MakeCanvas();
    // A 100 x 50 badge 10 units in from the top-right corner.
    auto& badge = RectTransform::Of(
        *MakeElement(canvas->gameObject(), "Badge", {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1}));
    // Fills the canvas but for a 10-unit margin.
    auto& panel =
        RectTransform::Of(*MakeElement(canvas->gameObject(), "Panel", {0, 0}, {1, 1}, {0, 0}, {-20, -20}));

    struct Case {
        int w, h;
        Rect badge, panel;
    } cases[] = {
        {540, 960, {430, 900, 100, 50}, {10, 10, 520, 940}},
        // Portrait matches the width: twice the pixels, the same layout at twice the size.
        {1080, 1920, {860, 1800, 200, 100}, {20, 20, 1040, 1880}},
        // Landscape matches the height (960 units): 1.125 pixels per unit.
        {1920, 1080, {1796.25f, 1012.5f, 112.5f, 56.25f}, {11.25f, 11.25f, 1897.5f, 1057.5f}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        Relayout(canvas, {&badge, &panel});
        std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        ExpectRect(badge.worldRect(), c.badge, ("badge at " + size).c_str());
        ExpectRect(panel.worldRect(), c.panel, ("panel at " + size).c_str());
        // The offset is in canvas units, so it must read the same at every scale.
        ExpectNear(badge.anchoredPosition(), {-10, -10}, size);
    }
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPositionAndSurvivesAResize) {
    HeadlessDriver driver(540, 960);
    Canvas* canvas = MakeCanvas();
    auto& rect =
        RectTransform::Of(*MakeElement(canvas->gameObject(), "Bar", {0, 1}, {0, 1}, {20, -30}, {100, 40}));
    Vector3 local = rect.transform().localPosition();
    // Writing the transform directly has to feed back into the anchored position: {20, -30} plus
    // {5, -5} gives {25, -35}. If it did not, the next layout would put the element back.
    rect.transform().SetLocalPosition(local + Vector3(5, -5, 0));  // what a move tween does
    ExpectNear(rect.anchoredPosition(), {25, -35}, "after the move");
    Screen::SetSize(540, 1200);
    Relayout(canvas, {&rect});
    ExpectNear(rect.anchoredPosition(), {25, -35}, "after the resize");
    // The width is unchanged, so the scale stays 1. The centred pivot sits at x 25, y 1200 - 35,
    // and half the 100 x 40 size comes off each to reach the corner.
    ExpectRect(rect.worldRect(), {-25, 1200 - 35 - 20, 100, 40}, "top-left bar after the resize");
}

TEST(RectTransform, ChildrenLayOutInTheirParentAndScaleWithIt) {
    HeadlessDriver driver(540, 960);
    Canvas* canvas = MakeCanvas();
    GameObject* window =
        MakeElement(canvas->gameObject(), "Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& close = RectTransform::Of(*MakeElement(window, "Close", {1, 1}, {1, 1}, {0, 0}, {40, 40}, {1, 1}));
    auto& footer =
        RectTransform::Of(*MakeElement(window, "Footer", {0, 0}, {1, 0}, {0, 10}, {-20, 50}, {0.5f, 0}));
    // The centred window covers x 70 to 470 and y 330 to 630. Close hangs from (470, 630). Footer
    // is 400 - 20 wide, with its bottom-centre pivot at (270, 340).
    ExpectRect(close.worldRect(), {430, 590, 40, 40}, "close in the top-right corner");
    ExpectRect(footer.worldRect(), {80, 340, 380, 50}, "footer stretched along the bottom");
    EXPECT_EQ(footer.size(), Vector2(380, 50));

    // An entrance tween at half its way: the window and everything in it at half size about its pivot.
    window->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(close.worldRect(), {350, 535, 20, 20}, "close at half scale");
    EXPECT_TRUE(close.ContainsWorldPoint({360, 545}));
    // This point was inside the button at full scale, so hit testing must follow the shrunken
    // rectangle.
    EXPECT_FALSE(close.ContainsWorldPoint({440, 600}));
    window->transform().SetLocalScale({0, 0, 1});
    // Everything collapses onto (270, 480), the very point tested. A zero scale has no inverse, so
    // the answer must be false even there.
    EXPECT_FALSE(close.ContainsWorldPoint({270, 480}));
}

TEST(RectTransform, TurnedElementsHitTestInTheirOwnFrame) {
    HeadlessDriver driver(540, 960);
    Canvas* canvas = MakeCanvas();
    auto& bar = RectTransform::Of(
        *MakeElement(canvas->gameObject(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}));
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the bar covers x 260 to 280 and y 380 to 580. The second point lies
    // only in the unturned shape.
    EXPECT_TRUE(bar.ContainsWorldPoint({270, 560}));
    EXPECT_FALSE(bar.ContainsWorldPoint({360, 480}));
}

TEST(RectTransform, ChangingAnchorsKeepsTheAnchoredPosition) {
    HeadlessDriver driver(540, 960);
    Canvas* canvas = MakeCanvas();
    auto& rect = RectTransform::Of(
        *MakeElement(canvas->gameObject(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 50}));
    rect.SetAnchors({0, 0}, {0, 0});
    ExpectNear(rect.anchoredPosition(), {10, 20}, "anchors moved");
    // The offset is kept, so the element itself moves: its pivot goes from (280, 500) to (10, 20),
    // and half of 50 comes off each axis.
    ExpectRect(rect.worldRect(), {-15, -5, 50, 50}, "anchored to the bottom-left corner");
    rect.SetPivot({0, 0});
    ExpectRect(rect.worldRect(), {10, 20, 50, 50}, "pivot at its own bottom-left corner");
}

}  // namespace
