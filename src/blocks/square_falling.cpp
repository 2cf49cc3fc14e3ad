// The cell's side of falling and refill: dropping its piece, the farthest free cell, the piece above,
// the enter point's refill and the random ingredient.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/level_data.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "system/object_pooler.h"
#include "targets/animate_items.h"
#include "targets/target_counter.h"

namespace Brisvale::Scripts::Blocks {

using Core::LevelManager;
using Platform::Vector2;
using TargetScripts::TargetSystem::TargetCounter;

namespace {

constexpr float AtCell = 0.3f;   // closer to its cell than this a piece drops on at once
constexpr float GridStep = 2;    // farther apart than this two linked cells are a teleport's ends
constexpr size_t MaxCells = 81;  // of the largest field, for a cell that knows no field

bool Counts(const TargetCounter& counter, std::string_view image) {
    return !image.empty() && std::find(counter.extraObjects.begin(), counter.extraObjects.end(), image) !=
                                 counter.extraObjects.end();
}

std::string_view ImageOf(Items::Item& piece) {
    const Platform::Sprite* sprite = piece.GetSprite();
    return sprite ? std::string_view(sprite->name) : std::string_view();
}

}  // namespace

void Square::CheckFallOut() {
    if (LevelManager::THIS && LevelManager::THIS->StopFall()) return;
    Items::Item* piece = GetItem();
    if (!piece || !CanGoOut()) return;
    // The farthest free cell is looked for first: it is this cell on a settled board, and then where
    // the piece stands does not matter (a piece still on its way is left alone either way).
    Square* target = GetNextSquareRecursively(this);
    if (!target || target == this) return;
    if (Vector2::Distance(piece->transform().position().xy(), transform().position().xy()) >= AtCell) return;
    if (target->CanGoInto() && !target->GetItem()) piece->ReplaceCurrentSquareToFalling(target);
}

// Bounded by the number of cells, so directions authored into a loop cannot hang the walk.
Square* Square::GetNextSquareRecursively(Square* origin) {
    Square* current = this;
    const size_t limit = field ? std::max(field->squaresArray.size(), MaxCells) : MaxCells;
    for (size_t step = 0; step < limit; ++step) {
        Square* next = current->nextSquare.get();
        if (!next || next->IsNone() || next->GetItem() || !next->CanGoInto()) return current;
        if (Vector2::Distance(current->GetPosition(), next->GetPosition()) >= GridStep &&
            !(origin && origin->orderInSequence - next->orderInSequence < 2))
            return current;
        current = next;
    }
    return current;
}

Items::Item* Square::GetItemAbove() {
    if (isEnterPoint) return nullptr;
    const auto upstream = GetSeqBeforeFromThis();
    if (upstream.empty()) {
        Square* previous = GetPreviousSquare(false);
        return previous ? previous->GetItem() : nullptr;
    }
    for (const auto& ref : upstream) {
        Square* cell = ref.get();
        if (!cell) continue;
        if (cell->IsNone() || cell->IsObstacle()) return nullptr;
        if (Items::Item* piece = cell->GetItem()) return piece;
    }
    return nullptr;
}

// An obstacle on the enter point ends the refill: the hit that removes its last layer empties the cell
// again, which starts a new one.
Platform::Routine Square::CheckNullItem() {
    while (!GetItem()) {
        if (!CanGoInto()) co_return;
        if (isEnterPoint && !IsHaveSolidAbove() && !IsHaveItemsAbove())
            GenItem(true, Items::ItemsTypes::NONE, -1, nullptr);
        co_await Platform::WaitForEndOfFrame{};
    }
}

Items::Item* Square::GetIngredientItem() {
    Level::LevelData* level = Level::LevelData::THIS.get();
    System::ObjectPooler* pooler = System::ObjectPooler::Instance.get();
    if (!level || !pooler) return nullptr;
    std::vector<std::shared_ptr<TargetCounter>> counters;
    for (const auto& counter : level->GetTargetCounters())
        if (counter &&
            counter->collectingAction == TargetScripts::TargetSystem::CollectingTypes::ReachBottom &&
            !counter->IsTotalTargetReached())
            counters.push_back(counter);
    if (counters.empty()) return nullptr;
    const TargetCounter& counter = *counters[size_t(Platform::Random::Range(0, int(counters.size())))];

    int present = 0;
    const Level::FieldBoard* board = LevelManager::THIS ? LevelManager::THIS->field() : nullptr;
    if (board)
        for (const auto& piece : board->GetItems(false, {}, true))
            if (piece && Counts(counter, ImageOf(*piece))) ++present;
    if (LevelManager::THIS)
        for (const auto& flight : LevelManager::THIS->animateItems) {
            const auto* image =
                flight ? flight->gameObject()->GetComponentInChildren<Platform::SpriteRenderer>() : nullptr;
            if (image && Counts(counter, image->spriteName())) ++present;
        }

    Platform::GameObject* pooled = pooler->GetPooledObject(counter.targetTemplate, this, false, false);
    Items::Item* ingredient = pooled ? pooled->GetComponent<Items::Item>() : nullptr;
    if (!ingredient) return nullptr;
    if (present >= ingredient->SpawnAmount.SpawnAmount || counter.count - present < 1 ||
        orderInSequence == 0 || Platform::Random::Range(0, level->limit / 3) != 0)
        return nullptr;
    pooled->SetActive(true);
    if (!ingredient->SpriteRenderers.empty() && ingredient->SpriteRenderers.front())
        ingredient->SpriteRenderers.front()->SetSprite(counter.extraObject);
    else if (Platform::SpriteRenderer* image = ingredient->GetSpriteRenderer())
        image->SetSprite(counter.extraObject);
    return ingredient;
}

}  // namespace Brisvale::Scripts::Blocks
