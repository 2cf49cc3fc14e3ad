// Runs an engine without a window: fixed 1/60 s frames as fast as the CPU allows, and scripted input.
#include "platform/headless_driver.h"

#include <algorithm>
#include <limits>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace Brisvale::Platform {

// Steps the engine by a fixed tick count per frame, whatever the real time, and feeds scripted
// input in screen coordinates, converting world points through the main camera at the moment of
// the call.
HeadlessDriver::HeadlessDriver(int screenWidth, int screenHeight) {
    Screen::SetSize(screenWidth, screenHeight);
}

void HeadlessDriver::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) RunFrame();
}

void HeadlessDriver::RunSeconds(float seconds) {
    // Rounds up, so a part frame runs as a whole one: 2.5 frames' worth of ticks gives 3, exactly
    // 2 gives 2, and 0 gives none.
    const int64_t frames = (Clock::SecondsToTicks(seconds) + FrameTicks - 1) / FrameTicks;
    // Clamped while still 64-bit, since a larger count would not survive the narrowing to int.
    RunFrames(static_cast<int>(std::min<int64_t>(frames, std::numeric_limits<int>::max())));
}

Vector2 HeadlessDriver::WorldToScreen(Vector2 world) {
    const Camera* camera = Camera::main();
    return camera ? camera->WorldToScreenPoint(world).xy() : world;
}

void HeadlessDriver::PressAt(Vector2 world, int button) {
    Input::FeedPointer(button, true, WorldToScreen(world));
}

void HeadlessDriver::MoveTo(Vector2 world) {
    Input::FeedPointerMove(WorldToScreen(world));
}

void HeadlessDriver::ReleaseAt(Vector2 world, int button) {
    Input::FeedPointer(button, false, WorldToScreen(world));
}

void HeadlessDriver::PressKey(KeyCode key) {
    Input::FeedKey(key, true);
    Input::FeedKey(key, false);
}

}  // namespace Brisvale::Platform
