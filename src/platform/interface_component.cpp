// The base of the components the interface's draw list is made of: canvases, rectangles, graphics, buttons.
#include "platform/interface_component.h"

#include "platform/render_list.h"

namespace Brisvale::Platform {

void InterfaceComponent::Awake() {
    RenderList::NoteInterfaceChange();
}

void InterfaceComponent::OnEnable() {
    RenderList::NoteInterfaceChange();
}

void InterfaceComponent::OnDisable() {
    RenderList::NoteInterfaceChange();
}

void InterfaceComponent::OnDestroy() {
    RenderList::NoteInterfaceChange();
}

}  // namespace Brisvale::Platform
