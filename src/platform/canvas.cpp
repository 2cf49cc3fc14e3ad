// The root of a tree of interface elements: its size in canvas units, its scale to the screen, its order.
#include "platform/canvas.h"

#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/render_list.h"
#include "platform/screen.h"

namespace Brisvale::Platform {

float Canvas::ScaleFactorFor(Vector2 reference, int screenWidth, int screenHeight) {
    bool portrait = screenHeight >= screenWidth;
    float referenceSide = portrait ? reference.x : reference.y;
    float screenSide = static_cast<float>(portrait ? screenWidth : screenHeight);
    if (referenceSide <= 0 || screenSide <= 0) return 1;
    return screenSide / referenceSide;
}

float Canvas::scaleFactor() const {
    if (renderMode() == RenderMode::WorldSpace) return 1;
    return ScaleFactorFor(referenceResolution, Screen::width(), Screen::height());
}

Vector2 Canvas::size() const {
    if (renderMode() == RenderMode::WorldSpace) {
        if (auto* rect = GetComponent<RectTransform>()) return rect->sizeDelta();
        return referenceResolution;
    }
    float s = scaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

// The event system places every overlay canvas before each frame's Update; a canvas already in place
// stays so until the screen, its reference or its transform's pose changes, and is then not looked at.
void Canvas::PlaceOnScreen() {
    if (renderMode() != RenderMode::ScreenSpaceOverlay) return;
    Transform& t = transform();
    const Placement now{Screen::width(), Screen::height(), referenceResolution, t.parent(), t.poseChanges()};
    if (placed == now) return;
    float s = scaleFactor();
    Vector3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0);
    bool moved = false;
    if (t.position() != centre) {
        t.SetPosition(centre);
        moved = true;
    }
    Vector3 inherited = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    Vector3 local(inherited.x != 0 ? s / inherited.x : s, inherited.y != 0 ? s / inherited.y : s, 1);
    if (t.localScale() != local) {
        t.SetLocalScale(local);
        moved = true;
    }
    // Reading the pose above made it current under the count taken; a placement that moved it is checked
    // once more by the next one.
    if (moved)
        placed.reset();
    else
        placed = now;
}

void Canvas::OnEnable() {
    InterfaceComponent::OnEnable();
    PlaceOnScreen();
    if (RenderList* list = RenderList::Current()) list->Add(this);
}

void Canvas::OnDisable() {
    InterfaceComponent::OnDisable();
    if (RenderList* list = RenderList::Current()) list->Remove(this);
}

}  // namespace Brisvale::Platform
