// The ingredient: no match or blast destroys it on its way; it is collected at the end of its fall.
#include "items/item_ingredient.h"

#include "level/level_data.h"
#include "platform/animator.h"
#include "platform/random.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::Items {

void ItemIngredient::Check(Item*, Item*) {}

void ItemIngredient::Destroy(Item* item1, Item*) {
    (item1 ? item1 : this)->DestroyBehaviour();
}

void ItemIngredient::OnStopFall() {
    if (const auto& level = Level::LevelData::THIS)
        for (const auto& counter : level->GetTargetsByAction(Level::LevelData::CollectingTypes::ReachBottom))
            counter->CheckBottom();
}

void ItemIngredient::OnEnable() {
    ItemSimple::OnEnable();
    if (!anim) return;
    anim->SetBool("ingredient_idle", true);
    anim->SetFloat("ingredient_offset", Platform::Random::Range(0.f, 1.f));
}

}  // namespace Brisvale::Scripts::Items
