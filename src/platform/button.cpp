// A pressable interface element: a press and a release on it make a click, which runs onClick.
#include "platform/button.h"

#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace Brisvale::Platform {

Graphic* Button::target() const {
    if (Graphic* chosen = targetGraphic.get()) return chosen;
    return GetComponent<Graphic>();
}

void Button::Awake() {
    InterfaceComponent::Awake();
    RectTransform::Of(*gameObject());
}

void Button::OnDisable() {
    InterfaceComponent::OnDisable();
    pressedState = false;
}

}  // namespace Brisvale::Platform
