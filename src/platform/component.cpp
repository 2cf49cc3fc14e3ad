// Behaviour attached to a game object: lifecycle hooks called by the engine, and the routines it owns.
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace Brisvale::Platform {

// Passes a component's requests on: transform, name and tag come from the owning object, while
// enabling, Update pausing and routines go to the current engine. The owner is used unchecked, so
// it must be set before these calls.
Transform& Component::transform() const {
    return owner->transform();
}

const std::string& Component::name() const {
    return owner->name();
}

bool Component::CompareTag(std::string_view tag) const {
    return owner->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    Engine::Current().SetEnabled(*this, enabled);
}

void Component::PauseUpdate() {
    Engine::Current().SetHookPaused(*this, UpdateHook, true);
}

void Component::ResumeUpdate() {
    Engine::Current().SetHookPaused(*this, UpdateHook, false);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    // Stopping without an engine does nothing, whereas starting a routine needs one. Passing
    // `this` lets the scheduler tell whose routine it is.
    if (Engine* engine = Engine::CurrentOrNull()) engine->routines().Stop(handle, this);
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::CurrentOrNull()) engine->routines().StopAll(this);
}

}  // namespace Brisvale::Platform
