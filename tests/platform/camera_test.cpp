// Contract of the camera and screen: the main camera, pixel and world mapping, orientation.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/transform.h"

using namespace Brisvale::Platform;

namespace {

// Checks how cameras, the screen and the driver's pointer input fit together in a headless engine.
// MakeCamera creates an object with a camera, which Camera::main() can then pick by tag and
// enabled state. The screen height and the camera's orthographicSize together set the scale
// between pixels and world units, and the driver's presses go through that same mapping.
Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    GameObject* object = GameObject::Create(name);
    object->tag = tag;
    return object->AddComponent<Camera>();
}

TEST(Camera, MainIsTheFirstEnabledMainCameraElseTheFirstEnabledCamera) {
    HeadlessDriver driver;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera("plain");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera("tagged", "MainCamera");
    Camera* second = MakeCamera("second", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object rules its camera out just as disabling does, so the untagged camera
    // is next in line.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
    Object::Destroy(tagged->gameObject());
    // A frame runs so that the destroy has taken effect before main() is asked again.
    driver.RunFrame();
    EXPECT_EQ(Camera::main(), plain);
}

TEST(Camera, MapsScreenPixelsToWorldUnitsAndBack) {
    HeadlessDriver driver(540, 960);
    Camera* camera = MakeCamera("Main Camera", "MainCamera");
    // This is half the visible height, so 8 means 16 units from bottom to top.
    camera->orthographicSize = 8;
    camera->transform().SetPosition({1, 2, -10});
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // 960 pixels span 16 units: 60 pixels per unit.
    for (Case c : {Case{{270, 480, 10}, {1, 2, 0}}, Case{{270, 960, 10}, {1, 10, 0}},
                   Case{{0, 0, 10}, {-3.5f, -6, 0}}, Case{{330, 540, 10}, {2, 3, 0}}}) {
        // Offsets count from the screen centre: pixel (330, 540) is 60 right of and 60 above (270,
        // 480), one unit each way from the camera's (1, 2), hence (2, 3). The screen z is the
        // distance ahead of the camera, so 10 from z -10 lands on 0.
        const Vector3 world = camera->ScreenToWorldPoint(c.screen);
        EXPECT_FLOAT_EQ(world.x, c.world.x);
        EXPECT_FLOAT_EQ(world.y, c.world.y);
        EXPECT_FLOAT_EQ(world.z, c.world.z);
        const Vector3 back = camera->WorldToScreenPoint(c.world);
        EXPECT_FLOAT_EQ(back.x, c.screen.x);
        EXPECT_FLOAT_EQ(back.y, c.screen.y);
    }
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
}

TEST(Camera, TheDriverPressesAtWorldPointsThroughTheMainCamera) {
    HeadlessDriver driver;
    // With no camera to map through, the world point is used as the pixel position.
    driver.PressAt({3, 4});
    driver.RunFrame();
    EXPECT_EQ(Input::mousePosition(), Vector2(3, 4));

    // The view is 9.6 units high over 960 pixels, or 100 pixels per unit, so (1, -1) lies 100
    // right of and 100 below the centre.
    MakeCamera("Main Camera", "MainCamera")->orthographicSize = 4.8f;
    driver.MoveTo({1, -1});
    driver.ReleaseAt({1, -1});
    driver.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 270 + 100);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 480 - 100);
}

TEST(Screen, OrientationFollowsTheSizeAndARequestTurnsIt) {
    HeadlessDriver driver;
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // Asking for the other orientation swaps width and height.
    Screen::SetOrientation(ScreenOrientation::Landscape);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape);
    EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::Landscape);
    // AutoRotation leaves the current size alone.
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::width(), 960);
    LogCapture capture;
    // A zero side is refused with an error and the old size stays.
    Screen::SetSize(0, 100);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_TRUE(capture.ContainsError("0 x 100 refused"));
    HeadlessDriver landscape(1280, 720);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape);
}

}  // namespace
