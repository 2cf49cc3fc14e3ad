// The base of every piece component: destruction after a pending kind change, and the return to the pool.
#include "items/item_behaviour_base.h"

#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/static_resets.h"

namespace Brisvale::Scripts::Items {

namespace {
// Pending specials born from pieces destroyed during end-of-level bonuses, over the whole run.
constexpr int BonusSpecialsBorn = 4;
}  // namespace

void ItemBehaviourBase::DestroyBehaviour() {
    Item* item = GetComponent<Item>();
    if (item && gameObject()->activeInHierarchy()) StartCoroutine(DestroyWithDelay(item));
}

Platform::Routine ItemBehaviourBase::DestroyWithDelay(Platform::Ref<Item> item) {
    if (item->NextType() != ItemsTypes::NONE) {
        bool dropped = false;
        if (Core::LevelManager::GetGameStatus() == Core::GameState::PreWinAnimations)
            dropped = ++finishBonusCounter > BonusSpecialsBorn;
        if (dropped) {
            item->SetNextType(ItemsTypes::NONE);
        } else {
            // The change delivers the new piece before its first wait, so this rarely waits at all.
            bool delivered = false;
            item->ChangeType([&delivered](Item*) { delivered = true; }, true, true);
            if (!delivered) co_await Platform::WaitUntil([&delivered] { return delivered; });
        }
    }
    if (!item) co_return;
    if (item->dontDestroyOnThisMove || item->dontDestroyForThisCombine) {
        item->StopDestroy();
        co_return;
    }
    item->OnDestroyItem();
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("ItemBehaviourBase", [] { ItemBehaviourBase::finishBonusCounter = 0; });

}  // namespace

}  // namespace Brisvale::Scripts::Items
