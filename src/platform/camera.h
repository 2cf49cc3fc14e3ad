// An orthographic 2D camera: the mapping between world units and screen pixels.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// The camera looks down -z at its position; its rotation is not applied.
class Camera final : public Component {
public:
    // Half the visible height, in world units.
    float orthographicSize = 5;
    bool orthographic = true;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Higher draws later.
    float depth = 0;
    int cullingMask = -1;

    // The first enabled camera (creation order) tagged "MainCamera", else the first enabled camera;
    // null when none.
    static Camera* main();
    // Enabled cameras in creation order.
    static const std::vector<Camera*>& allCameras();

    // Width over height of the screen.
    float aspect() const;
    // Screen pixels (origin bottom left) to world; z of the result is the camera's z plus the input z.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // World to screen pixels; z of the result is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    float PixelsPerUnit() const;
};

}  // namespace Brisvale::Platform
