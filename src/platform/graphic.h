// The base of drawn interface elements (images, texts): colour and whether it catches the pointer.
#pragma once

#include "platform/interface_component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Drawn while active and enabled; the object gets a RectTransform when it has none.
class Graphic : public InterfaceComponent {
public:
    Color color = Color::white();
    // Catches presses: the topmost such element under the pointer is the one hit, and the board beneath
    // does not see the press.
    bool raycastTarget = true;

    RectTransform& rectTransform();

protected:
    void Awake() override;

private:
    Ref<RectTransform> rectRef;
};

}  // namespace Brisvale::Platform
