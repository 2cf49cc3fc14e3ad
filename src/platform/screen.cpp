// The size and orientation of the current engine's screen, in pixels; the driver sets it.
#include "platform/screen.h"

#include <string>
#include <utility>

#include "platform/debug_log.h"
#include "platform/engine.h"

namespace Brisvale::Platform {

// Reads and changes the screen fields of whichever engine is current, keeping no state of its own.
// Without an engine the getters answer with defaults (540 x 960, AutoRotation) and the setters log
// and change nothing. Orientation is worked out from the size, so turning the screen means
// swapping width and height.
int Screen::width() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->screenWidth : DefaultWidth;
}

int Screen::height() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->screenHeight : DefaultHeight;
}

void Screen::SetSize(int width, int height) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Debug::LogError("Screen size set without an engine; ignored");
        return;
    }
    if (width < 1 || height < 1) {
        Debug::LogError("Screen size " + std::to_string(width) + " x " + std::to_string(height) + " refused");
        return;
    }
    engine->screenWidth = width;
    engine->screenHeight = height;
}

ScreenOrientation Screen::orientation() {
    return height() >= width() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

// The size is swapped only when its shape disagrees with the request: 540 x 960 asked for
// Landscape becomes 960 x 540, and asking again leaves it alone. The request itself is stored in
// either case.
void Screen::SetOrientation(ScreenOrientation wanted) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Debug::LogError("Screen orientation set without an engine; ignored");
        return;
    }
    engine->requestedOrientation = wanted;
    if (wanted != ScreenOrientation::AutoRotation && wanted != orientation())
        std::swap(engine->screenWidth, engine->screenHeight);
}

ScreenOrientation Screen::requestedOrientation() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->requestedOrientation : ScreenOrientation::AutoRotation;
}

}  // namespace Brisvale::Platform
