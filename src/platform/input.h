// Pointer and keyboard queries of the current engine's frame, and the driver's feed.
#pragma once

#include "platform/key_code.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Buttons: 0 primary, 1 secondary, 2 middle. Edges (Down, Up) hold for exactly one frame. Without an
// engine every query is false and the position is the origin.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin at the bottom left.
    static Vector2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or a pointer button went down this frame.
    static bool anyKeyDown();

    // The driver's side; taken into the next frame.
    static void FeedPointer(int button, bool down, Vector2 screenPosition);
    static void FeedPointerMove(Vector2 screenPosition);
    static void FeedKey(KeyCode key, bool down);
};

}  // namespace Brisvale::Platform
