// The size and orientation of the current engine's screen, in pixels; the driver sets it.
#pragma once

namespace Brisvale::Platform {

enum class ScreenOrientation { Portrait, Landscape, AutoRotation };

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int width();
    static int height();
    // Sizes below 1 pixel are refused with a logged error.
    static void SetSize(int width, int height);

    // Derived from the size: portrait when the screen is at least as tall as it is wide.
    static ScreenOrientation orientation();
    // The game's request: Portrait or Landscape turns the size (the driver may follow with its window);
    // AutoRotation leaves it as it is.
    static void SetOrientation(ScreenOrientation orientation);
    static ScreenOrientation requestedOrientation();
};

}  // namespace Brisvale::Platform
