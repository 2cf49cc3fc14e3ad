// The effect of a touch boost (area or simple explosion) or of a boom box's last layer, placed at a cell;
// it acts on the cell when its animation ends.
#include "gui/boost_animation.h"

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "core/level_manager.h"
#include "gui/sound_base.h"
#include "items/item.h"
#include "items/special_effects.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::GUI {

using Core::BoostType;
using Core::LevelManager;
using Items::ItemsTypes;

// Start launches a timed coroutine that shows the flash, then acts on the cell, has the level
// manager search for matches and destroys its own object. The kind has to be set before Start
// runs, because None starts no coroutine and the object simply stays. Without a square the ending
// still runs, but it destroys no piece or block.
void BoostAnimation::Start() {
    if (type == BoostType::None) {
        Platform::Debug::Log("BoostAnimation: '" + name() + "' has no boost kind yet; it only shows");
        return;
    }
    StartCoroutine(Play());
}

Platform::Routine BoostAnimation::Play() {
    co_await Platform::WaitForSeconds(showEffectAt);
    ShowEffect();
    // Both times count from the start of the animation, so the second wait is their difference:
    // 0.6 - 0.3 = 0.3 seconds.
    co_await Platform::WaitForSeconds(finishAt - showEffectAt);
    OnFinished(type);
}

void BoostAnimation::ShowEffect() {
    Items::SpecialEffects::PlaceEffect("ExplosionAround", transform().position());
}

void BoostAnimation::OnFinished(BoostType boost) {
    SoundBase::Play("explosion");
    const auto& level = Level::LevelData::THIS;
    const bool jelly = level && level->IsTargetByActionExist(Level::LevelData::CollectingTypes::Spread);
    LevelManager* manager = LevelManager::THIS.get();
    if (square && boost == BoostType::Bomb) {
        if (jelly) square->SetType(Blocks::SquareTypes::JellyBlock, 1, Blocks::SquareTypes::NONE, 0);
        if (Items::Item* piece = square->GetItem()) piece->DestroyItem(true, true, nullptr, false);
    } else if (square && manager && boost == BoostType::ExplodeArea) {
        // Multicolor pieces and those that are not Explodable survive the area effect; the
        // single-cell case above makes no such exception.
        for (const auto& piece : manager->GetItemsAround9(square.get()))
            if (piece && piece->currentType != ItemsTypes::MULTICOLOR && piece->Explodable())
                piece->DestroyItem(true, true, nullptr, false);
        const auto cells = manager->GetSquaresAroundSquare(square.get());
        for (const auto& cell : cells)
            if (cell) cell->DestroyBlock(false);
        if (jelly) Items::SpecialEffects::CheckSquares(cells);
    }
    // The search runs as the manager's coroutine, not this component's, because this object is
    // destroyed straight afterwards.
    if (manager) manager->StartCoroutine(manager->FindMatchDelay());
    Platform::Object::Destroy(gameObject());
}

}  // namespace Brisvale::Scripts::GUI
