// Fall blocker: while one lives, no piece starts to fall and every moving piece stands still.
#include "system/game_blocker.h"

#include <algorithm>

#include "core/level_manager.h"

namespace Brisvale::Scripts::System {

using Core::LevelManager;

void GameBlocker::Start() {
    if (LevelManager::THIS) LevelManager::THIS->_stopFall.emplace_back(this);
}

void GameBlocker::OnDisable() {
    Platform::Object::Destroy(this);
}

// Entries of blockers already gone go too, so StopFall never waits on a dead one.
void GameBlocker::OnDestroy() {
    if (!LevelManager::THIS) return;
    auto& blockers = LevelManager::THIS->_stopFall;
    const Platform::Ref<GameBlocker> self(this);
    std::erase_if(blockers,
                  [&self](const Platform::Ref<GameBlocker>& blocker) { return blocker == self || !blocker; });
}

}  // namespace Brisvale::Scripts::System
