// Pointer and keyboard queries of the current engine's frame, and the driver's feed.
#include "platform/input.h"

#include "platform/debug_log.h"
#include "platform/engine.h"

namespace Brisvale::Platform {

namespace {
// Forwards static pointer and keyboard calls to the InputState of the current engine, looked up
// again on each call so that no pointer outlives a change of engine. Queries read the state as
// InputState::BeginFrame last left it, while feeds only queue events for a later BeginFrame. A
// press fed during a frame is therefore not seen by queries until the next one begins.
const InputState* State() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->input() : nullptr;
}

// Unlike State, this logs the absence of an engine, because the fed event is then lost, while a
// query still has a neutral answer.
InputState* Feed() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) Debug::LogError("Input fed without an engine; ignored");
    return engine ? &engine->input() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return State() && State()->ButtonDown(button);
}
bool Input::GetMouseButton(int button) {
    return State() && State()->ButtonHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
    return State() && State()->ButtonUp(button);
}
Vector2 Input::mousePosition() {
    return State() ? State()->pointerPosition() : Vector2();
}

bool Input::GetKeyDown(KeyCode key) {
    return State() && State()->KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return State() && State()->KeyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State() && State()->KeyUp(key);
}
bool Input::anyKeyDown() {
    return State() && State()->AnyKeyDown();
}

void Input::FeedPointer(int button, bool down, Vector2 screenPosition) {
    if (InputState* state = Feed()) state->QueuePointer(button, down, screenPosition);
}

void Input::FeedPointerMove(Vector2 screenPosition) {
    if (InputState* state = Feed()) state->QueuePointerMove(screenPosition);
}

void Input::FeedKey(KeyCode key, bool down) {
    if (InputState* state = Feed()) state->QueueKey(key, down);
}

}  // namespace Brisvale::Platform
