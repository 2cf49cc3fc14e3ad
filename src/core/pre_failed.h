// The continue offer window: the panel it shows after a loss by moves or time, or by a time bomb.
#pragma once

#include "platform/component.h"

namespace Brisvale::Scripts::Core {

class PreFailed : public Platform::Component {
public:
    // Choose the panel; called just before the window is shown.
    virtual void SetFailed();
    virtual void SetBombFailed();
};

}  // namespace Brisvale::Scripts::Core
