// Waits while any piece that was on the current field when the wait began is still falling.
#include "system/wait_while_fall.h"

#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::System {

WaitWhileFall::WaitWhileFall(bool) {
    const Core::LevelManager* level = Core::LevelManager::THIS.get();
    if (Level::FieldBoard* board = level ? level->field() : nullptr)
        items = board->GetItems(false, {}, false);
}

bool WaitWhileFall::IsDone() {
    for (const auto& ref : items) {
        const Items::Item* item = ref.get();
        if (item && item->gameObject()->activeInHierarchy() && item->falling) return false;
    }
    return true;
}

}  // namespace Brisvale::Scripts::System
