// Runs an engine without a window: fixed 1/60 s frames as fast as the CPU allows, and scripted input.
#pragma once

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/key_code.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

class HeadlessDriver {
public:
    static constexpr int64_t FrameTicks = Clock::HeadlessFrameTicks;

    explicit HeadlessDriver(int screenWidth = Screen::DefaultWidth, int screenHeight = Screen::DefaultHeight);

    Engine& engine() { return engineInstance; }

    void RunFrame() { engineInstance.Frame(FrameTicks); }
    void RunFrames(int count);
    // The whole frames that cover `seconds` of unscaled time (1 s: 60 frames).
    void RunSeconds(float seconds);
    // Runs frames until `done()` holds, at most `maxFrames`; returns whether it held. Tested before
    // each frame, so an already true condition runs none.
    template <class Predicate>
    bool RunUntil(Predicate done, int maxFrames);

    // Pointer events at world points, through Camera::main() (without a camera world is screen); they
    // take effect in the next frame.
    void PressAt(Vector2 world, int button = 0);
    void MoveTo(Vector2 world);
    void ReleaseAt(Vector2 world, int button = 0);
    // A press and a release: down in the next frame, up in the one after.
    void PressKey(KeyCode key);

    static Vector2 WorldToScreen(Vector2 world);

private:
    Engine engineInstance;
};

template <class Predicate>
bool HeadlessDriver::RunUntil(Predicate done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        RunFrame();
    }
    return static_cast<bool>(done());
}

}  // namespace Brisvale::Platform
