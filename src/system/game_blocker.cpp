// Fall blocker: while one lives, no piece starts to fall and every moving piece stands still.
#include "system/game_blocker.h"

#include <algorithm>

#include "platform/static_resets.h"

namespace Brisvale::Scripts::System {

void GameBlocker::Start() {
    live.emplace_back(this);
}

void GameBlocker::OnDisable() {
    Platform::Object::Destroy(this);
}

// Entries of blockers already gone go too, so StopFall never waits on a dead one.
void GameBlocker::OnDestroy() {
    const Platform::Ref<GameBlocker> self(this);
    std::erase_if(live,
                  [&self](const Platform::Ref<GameBlocker>& blocker) { return blocker == self || !blocker; });
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("GameBlocker", [] { GameBlocker::ResetLive(); });

}  // namespace

}  // namespace Brisvale::Scripts::System
