// The base of drawn interface elements (images, texts): colour and whether it catches the pointer.
#include "platform/graphic.h"

#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace Brisvale::Platform {

RectTransform& Graphic::rectTransform() {
    if (RectTransform* cached = rectRef.get()) return *cached;
    RectTransform& rect = RectTransform::Of(*gameObject());
    rectRef = Ref<RectTransform>(&rect);
    return rect;
}

void Graphic::Awake() {
    InterfaceComponent::Awake();
    rectTransform();
}

}  // namespace Brisvale::Platform
