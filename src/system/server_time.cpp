// The backend clock: the date and time the backend reports, once it has arrived.
#include "system/server_time.h"

namespace Brisvale::Scripts::System {

void ServerTime::Awake() {
    THIS = this;
}

}  // namespace Brisvale::Scripts::System
