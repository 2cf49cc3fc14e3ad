// Waits while pieces of the current field are being destroyed; after 1 s the stuck ones are destroyed
// again on every test.
#include "system/wait_while_destroying.h"

#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace Brisvale::Scripts::System {

WaitWhileDestroying::WaitWhileDestroying() : startTime(Platform::Time::time()) {
    const Core::LevelManager* level = Core::LevelManager::THIS.get();
    if (Level::FieldBoard* board = level ? level->field() : nullptr)
        items = board->GetItems(false, {}, false);
}

bool WaitWhileDestroying::IsDone() {
    const bool force = Platform::Time::time() - startTime > forceAfterSeconds;
    bool done = true;
    for (const auto& ref : items) {
        Items::Item* item = ref.get();
        if (!item || !item->gameObject()->activeInHierarchy() || !item->destroying) continue;
        done = false;
        if (!force) break;
        item->destroying = false;
        item->DestroyItem(false, true, nullptr, false);
    }
    return done;
}

}  // namespace Brisvale::Scripts::System
