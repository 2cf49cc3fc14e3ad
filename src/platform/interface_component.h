// The base of the components the interface's draw list is made of: canvases, rectangles, graphics, buttons.
#pragma once

#include "platform/component.h"

namespace Brisvale::Platform {

// The draw list is rebuilt only when something it lists may have changed: these hooks tell the engine's
// RenderList that one of its components came, woke, was enabled, disabled or destroyed. A subclass that
// overrides one of them calls this class's too.
class InterfaceComponent : public Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Brisvale::Platform
