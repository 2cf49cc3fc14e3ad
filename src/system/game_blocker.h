// Fall blocker: while one lives, no piece starts to fall and every moving piece stands still.
#pragma once

#include "platform/component.h"

namespace Brisvale::Scripts::System {

class GameBlocker : public Platform::Component {
protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Brisvale::Scripts::System
