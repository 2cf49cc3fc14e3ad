// A boost button of the level start window or the in-level bar: its boost kind and its lock.
#pragma once

#include "core/boost_type.h"
#include "platform/component.h"

namespace Brisvale::Scripts::GUI {

class BoostIcon : public Platform::Component {
public:
    Core::BoostType type = Core::BoostType::None;
    bool locked = false;  // the lock overlay is shown: the icon cannot be armed

    void LockBoost();
    void UnLockBoost();
};

}  // namespace Brisvale::Scripts::GUI
