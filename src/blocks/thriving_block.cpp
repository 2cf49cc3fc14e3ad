// The spreading block: after a turn in which none was destroyed, one grows into a neighbouring plain cell.
#include "blocks/thriving_block.h"

#include "core/level_manager.h"
#include "items/item.h"
#include "platform/assert.h"
#include "platform/game_object.h"
#include "platform/static_resets.h"
#include "platform/time.h"
#include "system/object_pooler.h"

namespace Brisvale::Scripts::Blocks {

using Core::LevelManager;

void ThrivingBlock::OnEnable() {
    turnEnd = LevelManager::OnTurnEnd.Subscribe([this] { OnTurnEnd(); });
}

void ThrivingBlock::OnDisable() {
    turnEnd.Unsubscribe();
    if (LevelManager::THIS) LevelManager::THIS->thrivingBlockDestroyed = true;
}

void ThrivingBlock::ResetStatics() {
    blockCreated = false;
    blockCreatedTime = 0;
}

bool ThrivingBlock::BlockCreatedRecently() {
    const float since = Platform::Time::time() - blockCreatedTime;
    // A time before the growth belongs to an earlier game clock.
    if (blockCreated && (since < 0 || since >= GrowthPause)) blockCreated = false;
    return blockCreated;
}

void ThrivingBlock::OnTurnEnd() {
    LevelManager* level = LevelManager::THIS.get();
    if (!BV_EXPECT(level, "the level controller raises the end of a turn") || level->moveID == lastMoveID)
        return;
    lastMoveID = level->moveID;
    if (level->thrivingBlockDestroyed || BlockCreatedRecently() || field.get() != level->field()) return;
    level->thrivingBlockDestroyed = false;
    Square* cell = mainSquare.get();
    if (!cell) return;
    for (const auto& neighbour : cell->GetAllNeghborsCross()) {
        Items::Item* piece = neighbour->GetItem();
        if (!neighbour->CanGoInto() || neighbour->type != SquareTypes::EmptySquare || !piece ||
            piece->currentType != Items::ItemsTypes::NONE)
            continue;
        neighbour->CreateObstacle(SquareTypes::ThrivingBlock, 1);
        blockCreated = true;
        blockCreatedTime = Platform::Time::time();
        // Swallowed without score or target: the piece only leaves the board, back to its pool.
        neighbour->SetItem(nullptr);
        if (System::ObjectPooler::Instance)
            System::ObjectPooler::Instance->PutBack(piece->gameObject());
        else
            Platform::Object::Destroy(piece->gameObject());
        return;
    }
}

namespace {

// Back to the first values when a game ends (see Platform::StaticResets).
[[maybe_unused]] const bool staticsRegistered =
    Platform::StaticResets::Add("ThrivingBlock", [] { ThrivingBlock::ResetStatics(); });

}  // namespace

}  // namespace Brisvale::Scripts::Blocks
