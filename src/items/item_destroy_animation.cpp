// The package's blast: a pause, the 3 x 3 hit, the fade and the return to the pool.
#include "items/item_destroy_animation.h"

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/expl_around.h"
#include "items/item.h"
#include "items/special_effects.h"
#include "level/field_board.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::Items {

using Blocks::Square;
using Platform::Ref;

namespace {

// 0.35 s before anything is hit, 1.05 s in all before the package is recycled.
constexpr float FuseSeconds = 0.35f;
constexpr float AfterBlastSeconds = 0.2f;
constexpr float FadeSeconds = 0.5f;

}  // namespace

void ItemDestroyAnimation::Start() {
    item = GetComponent<Item>();
}

void ItemDestroyAnimation::OnDisable() {
    started = false;
}

void ItemDestroyAnimation::DestroyPackage(Item* item1) {
    if (started || !item1 || !gameObject()->activeInHierarchy()) return;
    started = true;
    if (!item) item = GetComponent<Item>();
    if (Platform::GameObject* wave =
            SpecialEffects::PlaceEffect("ExplosionAround", item1->transform().position(), false)) {
        if (auto* shock = wave->GetComponent<ExplAround>()) shock->item = item1;
        wave->SetActive(true);
    }
    // Back into its cell only when no other piece holds it: a package that became a new special before
    // its blast has handed the cell on, and taking it back would leave that piece held by no cell.
    if (item1->square && !item1->square->GetItem()) item1->square->SetItem(item1);
    StartCoroutine(Blast(item1));
}

Platform::Routine ItemDestroyAnimation::Blast(Ref<Item> item1) {
    const Ref<Square> cell = item1->square;
    co_await Platform::WaitForSeconds(FuseSeconds);
    if (cell && item1) {
        GUI::SoundBase::Play("explosion");
        if (Level::FieldBoard* board = cell->field.get()) board->DestroyItemsAround(cell.get(), item.get());
        cell->DestroyBlock(false);
        if (cell->type == Blocks::SquareTypes::JellyBlock && Core::LevelManager::THIS)
            SpecialEffects::CheckSquares(Core::LevelManager::THIS->GetSquaresAroundSquare(cell.get()));
        item1->destroying = false;
        if (cell->GetItem() == item1.get()) cell->SetItem(nullptr);
    }
    co_await Platform::WaitForSeconds(AfterBlastSeconds);
    if (item1) item1->HideSprites(true);
    co_await Platform::WaitForSeconds(FadeSeconds);
    started = false;
    if (item1) item1->DestroyBehaviour();
}

}  // namespace Brisvale::Scripts::Items
