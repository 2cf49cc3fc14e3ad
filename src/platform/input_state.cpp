// The pointer and keyboard state of one engine, fed by the driver between frames.
#include "platform/input_state.h"

#include <bitset>
#include <string>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

// Queues driver events and turns them into held flags and one-frame edges for buttons and keys.
// The Queue methods check the control and append; BeginFrame then clears the old edges, replays
// the queue through Apply, and carries over what this frame cannot take.
void InputState::QueuePointer(int button, bool down, Vector2 screenPosition) {
    if (!ValidButton(button)) {
        Debug::LogError("Pointer button " + std::to_string(button) + " ignored: buttons are 0 to " +
                        std::to_string(PointerButtons - 1));
        return;
    }
    queue.push_back({Kind::Button, down, button, screenPosition});
}

void InputState::QueuePointerMove(Vector2 screenPosition) {
    queue.push_back({Kind::Move, false, 0, screenPosition});
}

void InputState::QueueKey(KeyCode key, bool down) {
    if (!ValidKey(key)) {
        Debug::LogError("Key code " + std::to_string(int(key)) + " ignored: not a key");
        return;
    }
    // Keys share the flag array with the buttons, shifted past them: key code 8 is control 11.
    queue.push_back({Kind::Key, down, KeyBase + int(key), {}});
}

bool InputState::Apply(int control, bool down) {
    uint8_t& flags = controls[control];
    // A second change would overwrite the first edge before a query could see it.
    if (flags & (PressedEdge | ReleasedEdge)) return false;
    bool held = flags & Held;
    // A repeated press or release counts as taken but sets no edge, so it is not carried over.
    if (held == down) return true;
    // Replaces all flags, so on release Held is already gone in the frame that shows ReleasedEdge.
    flags = down ? (Held | PressedEdge) : ReleasedEdge;
    if (down) anyPressed = true;
    return true;
}

void InputState::BeginFrame() {
    // Dropping the edges also lets Apply accept a new change for the control.
    for (uint8_t& flags : controls) flags &= Held;
    anyPressed = false;

    // A control whose event waits for a later frame holds back its later events too; pointer moves keep
    // their place behind the pointer buttons.
    std::bitset<ControlCount> held;
    bool pointerHeld = false;
    carried.clear();
    for (const Event& event : queue) {
        switch (event.kind) {
            case Kind::Move:
                if (pointerHeld)
                    carried.push_back(event);
                else
                    pointer = event.position;
                break;
            case Kind::Button:
                // The waiting tests come before Apply so that no later event overtakes a carried
                // one. For press, release, move fed together, this frame takes the press, and the
                // next takes the release and the move.
                if (pointerHeld || held[event.control] || !Apply(event.control, event.down)) {
                    held[event.control] = true;
                    pointerHeld = true;
                    carried.push_back(event);
                } else {
                    pointer = event.position;
                }
                break;
            case Kind::Key:
                if (held[event.control] || !Apply(event.control, event.down)) {
                    held[event.control] = true;
                    carried.push_back(event);
                }
                break;
        }
    }
    // Carried events keep their order and precede whatever is fed next.
    queue.swap(carried);
}

}  // namespace Brisvale::Platform
