// An orthographic 2D camera: the mapping between world units and screen pixels.
#include "platform/camera.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/transform.h"

namespace Brisvale::Platform {

// Finds enabled cameras through the engine's list, which each camera joins in OnEnable and leaves
// in OnDisable, and converts points between screen and world. Both conversions share the
// transform's position and PixelsPerUnit, so each undoes the other.
Camera* Camera::main() {
    const auto& cameras = allCameras();
    for (Camera* camera : cameras)
        if (camera->CompareTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    // The list is returned by reference, so the empty fallback used without an engine must outlive
    // the call.
    static const std::vector<Camera*> none;
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->cameras : none;
}

void Camera::OnEnable() {
    Engine::Current().AddCamera(this);
}

void Camera::OnDisable() {
    Engine::Current().RemoveCamera(this);
}

float Camera::aspect() const {
    return float(Screen::width()) / float(Screen::height());
}

float Camera::PixelsPerUnit() const {
    // With orthographicSize 5, a screen 960 pixels high gives 960 / 10 = 96; a size of zero or
    // less gives 1 instead of a division by it.
    return orthographicSize > 0 ? float(Screen::height()) / (2 * orthographicSize) : 1;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Vector3 eye = transform().position();
    const float perUnit = PixelsPerUnit();
    return {eye.x + (screenPoint.x - Screen::width() * 0.5f) / perUnit,
            eye.y + (screenPoint.y - Screen::height() * 0.5f) / perUnit, eye.z + screenPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Vector3 eye = transform().position();
    const float perUnit = PixelsPerUnit();
    return {Screen::width() * 0.5f + (worldPoint.x - eye.x) * perUnit,
            Screen::height() * 0.5f + (worldPoint.y - eye.y) * perUnit, worldPoint.z - eye.z};
}

}  // namespace Brisvale::Platform
