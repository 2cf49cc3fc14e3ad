// A pressable interface element: a press and a release on it make a click, which runs onClick.
#pragma once

#include "platform/event.h"
#include "platform/graphic.h"
#include "platform/interface_component.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Hit by its own rectangle and by any raycast-target graphic of its hierarchy (the nearest button up
// the tree takes the press). A button that is not interactable still catches the press but never
// clicks. The object gets a RectTransform when it has none.
class Button : public InterfaceComponent {
public:
    bool interactable = true;
    Event<> onClick;

    // Tints multiplied into the target graphic's colour.
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic tinted by the button's state; when unset, the Graphic on the button's object.
    Ref<Graphic> targetGraphic;

    Graphic* target() const;
    // Held down by the pointer that pressed it, while the pointer is over it.
    bool isPressed() const { return pressedState; }
    Color tint() const { return !interactable ? disabledColor : pressedState ? pressedColor : normalColor; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    bool pressedState = false;
};

}  // namespace Brisvale::Platform
