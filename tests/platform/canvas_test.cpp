// Canvas scale to the screen, an overlay's place on it, and a world-space canvas's size.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/rect_transform.h"
#include "platform/screen.h"
#include "platform/transform.h"
#include "ui_test_scene.h"

using namespace Brisvale::Platform;

namespace {

// A portrait or square screen is scaled by its width over the reference width of 540, a landscape
// one by its height over the reference height of 960. So 1080x1920 gives 1080 / 540 = 2, and
// 1920x1080 gives 1080 / 960 = 1.125.
TEST(Canvas, ScaleMatchesTheWidthInPortraitAndTheHeightInLandscape) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {540, 960, 1},          {1080, 1920, 2},      {540, 1200, 1},  // a taller phone keeps the width
        {720, 720, 1.3333334f},                                        // square counts as portrait
        {960, 540, 0.5625f},    {1920, 1080, 1.125f}, {2400, 1080, 1.125f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(Canvas::kReferenceResolution, c.w, c.h), c.scale)
            << c.w << "x" << c.h;
    // A zero reference or a zero screen gives 1, not a division by zero or a canvas shrunk to
    // nothing.
    EXPECT_EQ(Canvas::ScaleFactorFor({0, 0}, 540, 960), 1);
    EXPECT_EQ(Canvas::ScaleFactorFor(Canvas::kReferenceResolution, 0, 0), 1);
}

TEST(Canvas, OverlaySitsAtTheScreenCentreAtItsScale) {
    HeadlessDriver driver(1080, 1920);
    Canvas* canvas = Brisvale::Testing::MakeCanvas();
    // The size is in canvas units, the screen divided by the scale: 1080 / 2 by 1920 / 2.
    EXPECT_EQ(canvas->size(), Vector2(540, 960));
    EXPECT_EQ(canvas->transform().position(), Vector3(540, 960, 0));
    EXPECT_EQ(canvas->transform().localScale(), Vector3(2, 2, 1));

    // In landscape the height stays 960 units and the width takes what is left, 1920 / 1.125 or
    // about 1706.7.
    Screen::SetSize(1920, 1080);
    canvas->PlaceOnScreen();
    EXPECT_EQ(canvas->transform().position(), Vector3(960, 540, 0));
    EXPECT_FLOAT_EQ(canvas->size().y, 960);
    EXPECT_FLOAT_EQ(canvas->size().x, 1920 / 1.125f);
}

// A canvas found in place is not looked at again until something it stands on changes; each change is seen,
// a move that was read back before the next placement too.
TEST(Canvas, AnOverlayIsPlacedAgainAfterAnyChangeOfTheScreenOrOfItsTransforms) {
    HeadlessDriver driver(1080, 1920);
    Canvas* canvas = Brisvale::Testing::MakeCanvas();
    Transform& t = canvas->transform();
    canvas->PlaceOnScreen();
    canvas->PlaceOnScreen();
    EXPECT_EQ(t.position(), Vector3(540, 960, 0));

    t.SetPosition({5, 5, 0});
    EXPECT_EQ(t.position(), Vector3(5, 5, 0));
    canvas->PlaceOnScreen();
    EXPECT_EQ(t.position(), Vector3(540, 960, 0));

    t.SetLocalScale({1, 1, 1});
    canvas->PlaceOnScreen();
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 1));

    GameObject* holder = GameObject::Create("holder");
    t.SetParent(&holder->transform());
    canvas->PlaceOnScreen();
    // The holder's 4 multiplies the canvas's own 2 to 8. To show at 2 again, the canvas needs a
    // local scale of 0.5, so placement has to work against its parents' scale.
    holder->transform().SetLocalScale({4, 4, 1});
    EXPECT_EQ(t.lossyScale(), Vector3(8, 8, 1));
    canvas->PlaceOnScreen();
    EXPECT_EQ(t.lossyScale(), Vector3(2, 2, 1));
    // Here only the parent moves; the canvas's own local values are untouched, yet its world
    // position is off.
    holder->transform().SetPosition({100, 0, 0});
    canvas->PlaceOnScreen();
    EXPECT_EQ(t.position(), Vector3(540, 960, 0));

    Screen::SetSize(720, 720);
    canvas->PlaceOnScreen();
    EXPECT_EQ(t.position(), Vector3(360, 360, 0));
    EXPECT_FLOAT_EQ(t.lossyScale().x, 720 / 540.0f);
    // Neither the screen nor a transform changes here, only the reference: 720 / 1440 = 0.5.
    canvas->referenceResolution = {1440, 2560};
    canvas->PlaceOnScreen();
    EXPECT_FLOAT_EQ(t.lossyScale().x, 0.5f);
}

// PlaceOnScreen leaves a world-space canvas where it is, and its scale factor stays 1 whatever its
// transform's scale.
TEST(Canvas, WorldSpaceCanvasTakesItsSizeFromItsRectAndKeepsItsTransform) {
    HeadlessDriver driver;
    Canvas* canvas = GameObject::Create("Label")->AddComponent<Canvas>(RenderMode::WorldSpace);
    canvas->transform().SetPosition({3, 4, 0});
    canvas->transform().SetLocalScale({0.01f, 0.01f, 1});
    canvas->PlaceOnScreen();
    EXPECT_EQ(canvas->transform().position(), Vector3(3, 4, 0));
    EXPECT_EQ(canvas->scaleFactor(), 1);
    EXPECT_EQ(canvas->size(), Canvas::kReferenceResolution);
    // Until a size is set the rect has the reference resolution; from then on the canvas reports
    // the rect's size.
    RectTransform::Of(*canvas->gameObject()).SetSizeDelta({100, 60});
    EXPECT_EQ(canvas->size(), Vector2(100, 60));
}

}  // namespace
