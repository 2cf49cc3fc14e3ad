// One entry of the target panel: the target's image, what is still missing, and a tick once it is done.
#include "targets/target_gui.h"

#include <string>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/text.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::TargetScripts {

using Platform::Vector3;

// Ties one panel entry to a target counter and redraws it when the counter's number changes.
// Binding resets the remembered number, shows the target's image and runs a first Update; later
// updates return early if the counter is gone or its count is the one already shown. The static
// lookup finds an entry by image name, so a caller needs no pointer to it.
void TargetGUI::Bind(const std::shared_ptr<TargetSystem::TargetCounter>& bound) {
    counter = bound;
    // A count of 0 still differs from -1, so a target with nothing missing gets its tick in this
    // call.
    shownCount = -1;
    if (!bound) return;
    if (image) image->SetSprite(bound->extraObject);
    bound->BindGUI(this);
    Update();
}

std::string_view TargetGUI::ImageName() const {
    const auto bound = counter.lock();
    return bound ? std::string_view(bound->extraObject) : std::string_view();
}

void TargetGUI::Update() {
    const auto bound = counter.lock();
    if (!bound || bound->count == shownCount) return;
    shownCount = bound->count;
    if (countLabel) countLabel->text = std::to_string(shownCount);
    if (countLabel) countLabel->gameObject()->SetActive(shownCount > 0);
    if (check) check->SetActive(shownCount <= 0);
}

Vector3 TargetGUI::GetTargetGUIPosition(std::string_view imageName) {
    const Platform::Camera* camera = Platform::Camera::main();
    for (const TargetGUI* entry : Platform::GameObject::FindObjectsOfType<TargetGUI>()) {
        if (entry->ImageName() != imageName) continue;
        // Overlay elements stand at screen pixels.
        const Vector3 screen = entry->transform().position();
        return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : screen;
    }
    if (!camera) return Vector3::zero();
    const Vector3 centre = camera->transform().position();
    return {centre.x, centre.y + camera->orthographicSize, 0};
}

}  // namespace Brisvale::Scripts::TargetScripts
