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
// Each PreUpdate brings the layout up to date; the pointer is hit-tested only on the frames where a button
// may be pressed, held or released, and otherwise when IsPointerOverUI asks.
class EventSystem final : public IEngineSystem {
public:
    // The current engine's, null when none is registered.
    static EventSystem* Current();
    // Whether the pointer is over an element that catches it (as of this frame's input, the interface as
    // it stands at the first question of the frame); false without an event system.
    static bool IsPointerOverUI();

    void PreUpdate() override;
    void OnSceneUnloaded() override;

    // Brings the layout up to date and finds the topmost element catching the pointer at a screen point;
    // the result is valid until the next call or the end of the frame.
    const UiElement* Raycast(Vector2 screenPoint);

private:
    // False without a render list (no engine).
    bool Refresh();

    UiDrawList drawList;
    Ref<Button> pressed;
    bool overUI = false;
    // Whether overUI was found for this frame's pointer.
    bool overUIKnown = false;
};

}  // namespace Brisvale::Platform
