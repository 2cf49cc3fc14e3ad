// The continue offer window: the panel it shows after a loss by moves or time, or by a time bomb.
#include "core/pre_failed.h"

namespace Brisvale::Scripts::Core {

void PreFailed::SetFailed() {}

void PreFailed::SetBombFailed() {}

}  // namespace Brisvale::Scripts::Core
