// A boost button of the level start window or the in-level bar: its boost kind and its lock.
#include "gui/boost_icon.h"

namespace Brisvale::Scripts::GUI {

void BoostIcon::LockBoost() {
    locked = true;
}

void BoostIcon::UnLockBoost() {
    locked = false;
}

}  // namespace Brisvale::Scripts::GUI
