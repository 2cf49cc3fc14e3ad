// The pointer and keyboard state of one engine, fed by the driver between frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/key_code.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Each control changes at most once per frame: a press and a release fed before one frame are seen as
// a press in that frame and a release in the next. Events queue in the order fed.
class InputState {
public:
    static constexpr int PointerButtons = 3;

    void QueuePointer(int button, bool down, Vector2 screenPosition);
    void QueuePointerMove(Vector2 screenPosition);
    void QueueKey(KeyCode key, bool down);

    // Applies the queued events this frame may take and sets the frame's edges.
    void BeginFrame();

    bool ButtonDown(int button) const { return ValidButton(button) && (controls[button] & PressedEdge); }
    bool ButtonHeld(int button) const { return ValidButton(button) && (controls[button] & Held); }
    bool ButtonUp(int button) const { return ValidButton(button) && (controls[button] & ReleasedEdge); }
    bool KeyDown(KeyCode key) const { return Control(key) & PressedEdge; }
    bool KeyHeld(KeyCode key) const { return Control(key) & Held; }
    bool KeyUp(KeyCode key) const { return Control(key) & ReleasedEdge; }
    // A key or a pointer button went down this frame.
    bool AnyKeyDown() const { return anyPressed; }
    Vector2 pointerPosition() const { return pointer; }

private:
    enum Flags : uint8_t { Held = 1, PressedEdge = 2, ReleasedEdge = 4 };
    static constexpr int KeyBase = PointerButtons;
    static constexpr int ControlCount = KeyBase + MaxKeyCode + 1;

    enum class Kind : uint8_t { Button, Move, Key };
    struct Event {
        Kind kind;
        bool down;
        int control;
        Vector2 position;
    };

    static bool ValidButton(int button) { return button >= 0 && button < PointerButtons; }
    static bool ValidKey(KeyCode key) { return int(key) > 0 && int(key) <= MaxKeyCode; }
    uint8_t Control(KeyCode key) const { return ValidKey(key) ? controls[KeyBase + int(key)] : 0; }
    // Returns false when the control already changed this frame.
    bool Apply(int control, bool down);

    std::array<uint8_t, ControlCount> controls{};
    Vector2 pointer;
    bool anyPressed = false;
    std::vector<Event> queue;
    std::vector<Event> carried;
};

}  // namespace Brisvale::Platform
