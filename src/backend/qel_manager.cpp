// The client of the maker's backend, which mirrors the player's progress.
#include "backend/qel_manager.h"

namespace Brisvale::Scripts::QEL {

void QELManager::Awake() {
    Instance = this;
}

Platform::Routine QELManager::QEL_UserLevelInfo(std::string) {
    co_return;
}

}  // namespace Brisvale::Scripts::QEL
