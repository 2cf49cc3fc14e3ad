// The camera framing of the fields for the screen's orientation: where the camera looks and how much
// it shows.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace Brisvale::Scripts::Core {

class CameraHandler : public Platform::Component {
public:
    struct Framing {
        Platform::Vector2
            fieldOffset;       // world units; the camera waits at minus this while a level is prepared
        float cameraSize = 0;  // orthographic half height, world units
        Platform::Vector2 centerOffset;  // from a field's reference point to the camera's aim
    };

    // Portrait leaves room above and below the field for the level display; landscape at the side.
    // The field offset is minus the centre offset, so the camera waits at the height it will aim at.
    Framing portrait{{0, -0.4f}, 10.4f, {0, 0.4f}};
    Framing landscape{{-2.8f, 0}, 6.8f, {2.8f, 0}};

    Platform::Vector2 GetFieldOffset() const { return Current().fieldOffset; }
    float GetCameraSize() const { return Current().cameraSize; }
    Platform::Vector2 GetCenterOffset() const { return Current().centerOffset; }

private:
    const Framing& Current() const;
};

}  // namespace Brisvale::Scripts::Core
