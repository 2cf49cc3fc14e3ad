// The base of the components the interface's draw list is made of: canvases, rectangles, graphics, buttons.
#include "platform/interface_component.h"

#include "platform/render_list.h"

namespace Brisvale::Platform {

void InterfaceComponent::Awake() {
    RenderList::NoteInterfaceChange(transform());
}

void InterfaceComponent::OnEnable() {
    RenderList::NoteInterfaceChange(transform());
}

void InterfaceComponent::OnDisable() {
    RenderList::NoteInterfaceChange(transform());
}

void InterfaceComponent::OnDestroy() {
    RenderList::NoteInterfaceChange(transform());
}

}  // namespace Brisvale::Platform
