// Two layouts of one screen, portrait and landscape: the one matching the screen's shape is shown.
#pragma once

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/ref.h"

namespace Brisvale::Scripts::GUI {

class OrientationLayout : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> portrait;
    Platform::Ref<Platform::GameObject> landscape;

protected:
    void Awake() override { Apply(); }
    // The window can be resized at any time.
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace Brisvale::Scripts::GUI
