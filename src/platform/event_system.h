// Turns the primary pointer into button clicks on the interface and tells whether it is over the interface.
#pragma once

#include "platform/engine_system.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/ui_draw_list.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Runs before Update (PreUpdate): a press on a button and the release of that press on the same button,
// while it is interactable, runs its onClick once. A press that starts elsewhere, or a release over
// another element, clicks nothing. Register one per engine (Engine::GetOrAddSystem<EventSystem>()).
class EventSystem final : public IEngineSystem {
public:
    // The current engine's, null when none is registered.
    static EventSystem* Current();
    // Whether the pointer is over an element that catches it (as of this frame's input); false without an
    // event system.
    static bool IsPointerOverUI();

    void PreUpdate() override;
    void OnSceneUnloaded() override;

    // Lays the interface out again and finds the topmost element catching the pointer at a screen
    // point; the result is valid until the next call or the end of the frame.
    const UiElement* Raycast(Vector2 screenPoint);

private:
    UiDrawList drawList;
    Ref<Button> pressed;
    bool overUI = false;
};

}  // namespace Brisvale::Platform
