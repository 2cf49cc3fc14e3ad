// Turns the primary pointer into button clicks on the interface and tells whether it is over the interface.
#include "platform/event_system.h"

#include "platform/button.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render_list.h"

namespace Brisvale::Platform {

// Follows a press of mouse button 0 to its release and invokes a button's onClick when both land
// on it. The pressed button is held between frames in a Ref, and hits come from the draw list,
// refreshed from the current render list before each raycast. Whether the pointer is over the
// interface is cached: PreUpdate resets the answer, and IsPointerOverUI fills it on demand when
// PreUpdate had no reason to hit-test.
EventSystem* EventSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    EventSystem* system = Current();
    if (!system) return false;
    if (!system->overUIKnown) {
        system->overUI = system->Raycast(Input::mousePosition()) != nullptr;
        system->overUIKnown = true;
    }
    return system->overUI;
}

bool EventSystem::Refresh() {
    RenderList* list = RenderList::Current();
    if (list) drawList.Refresh(*list);
    return list != nullptr;
}

const UiElement* EventSystem::Raycast(Vector2 screenPoint) {
    return Refresh() ? drawList.Raycast(screenPoint) : nullptr;
}

void EventSystem::PreUpdate() {
    overUIKnown = false;
    // Without a press this frame or a button held from an earlier one, the hit changes nothing here.
    if (!Input::GetMouseButtonDown(0) && !pressed.get()) {
        // Leaves overUIKnown false, so the first IsPointerOverUI call of the frame does the hit
        // test.
        Refresh();
        return;
    }
    const UiElement* hit = Raycast(Input::mousePosition());
    overUI = hit != nullptr;
    overUIKnown = true;
    Button* under = hit ? hit->button : nullptr;

    if (Input::GetMouseButtonDown(0)) {
        if (Button* previous = pressed.get()) previous->pressedState = false;
        pressed = Ref<Button>(under && under->isActiveAndEnabled() ? under : nullptr);
    }
    Button* held = pressed.get();
    if (held) held->pressedState = held->interactable && under == held && Input::GetMouseButton(0);
    // Press and release in the same frame reach both branches, so a quick tap still clicks.
    if (Input::GetMouseButtonUp(0)) {
        pressed = nullptr;
        if (held) {
            held->pressedState = false;
            if (under == held && held->interactable && held->isActiveAndEnabled()) held->onClick.Invoke();
        }
    }
}

void EventSystem::OnSceneUnloaded() {
    pressed = nullptr;
    overUI = false;
    // Marked known, so IsPointerOverUI answers false without a raycast until the next PreUpdate.
    overUIKnown = true;
}

}  // namespace Brisvale::Platform
