// The marmalade: destroyed, it launches its fliers, which pick targets by the level's goal and hit them.
#include "items/item_marmalade.h"

#include <algorithm>

#include "blocks/square.h"
#include "blocks/square_types.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/marmalade_fly.h"
#include "items/special_effects.h"
#include "level/item_for_editor.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"

namespace Brisvale::Scripts::Items {

using Core::LevelManager;
using Platform::Routine;

namespace {

bool OnJelly(const Item* piece) {
    return piece && piece->square && piece->square->type == Blocks::SquareTypes::JellyBlock;
}

}  // namespace

// Each flier gets a pointer back to this piece. The list is cleared first so a second run cannot
// enter a child twice.
void ItemMarmalade::Awake() {
    ItemSimple::Awake();
    marmalades.clear();
    for (MarmaladeFly* flier : gameObject()->GetComponentsInChildren<MarmaladeFly>(true)) {
        marmalades.emplace_back(flier);
        flier->thisItem = this;
    }
}

// Readies a pooled piece for its next life: both launch flags are cleared, and the fliers are
// switched on again because the last launch ended with them inactive.
void ItemMarmalade::InitItem() {
    destroyStarted = false;
    noMarmaladeLaunch = false;
    for (const auto& flier : marmalades)
        if (flier) flier->gameObject()->SetActive(true);
    ItemSimple::InitItem();
}

// The cell is emptied only while it still holds this piece, so a claim another piece has since
// made there survives.
void ItemMarmalade::OnDisable() {
    if (square && square->GetItem() == this && LevelManager::GetGameStatus() != Core::GameState::RegenLevel)
        square->SetItem(nullptr);
}

void ItemMarmalade::Check(Item* item1, Item* item2) {
    if (!item2 || item2->currentType == ItemsTypes::NONE) return;
    // The arguments are swapped because the multicolour's Check acts only when its first argument
    // is the multicolour.
    if (item2->currentType == ItemsTypes::MULTICOLOR)
        item2->Check(item2, item1);
    else
        Destroy(item1, item2);
    if (LevelManager::THIS) LevelManager::THIS->FindMatches();
}

void ItemMarmalade::Destroy(Item* item1, Item* item2) {
    Item* piece = item1 ? item1 : this;
    // A wire block takes the hit in the piece's place. Returning before destroyStarted is set
    // leaves the piece able to launch later.
    if (piece->square && piece->square->type == Blocks::SquareTypes::WireBlock) {
        piece->square->DestroyBlock(false);
        return;
    }
    SpecialEffects::TakeForCombination(piece);
    const ItemsTypes kind = item2 ? item2->currentType : ItemsTypes::NONE;
    if (!noMarmaladeLaunch && !destroyStarted) {
        destroyStarted = true;
        StartCoroutine(CreateMarmaladeWithType(kind));
    }
    // With no partner and no launch the piece goes at once. After a launch,
    // CreateMarmaladeWithType removes it when its fliers are done.
    if (kind == ItemsTypes::NONE) {
        if (noMarmaladeLaunch) DestroyBehaviour();
    } else if (kind == ItemsTypes::MARMALADE) {
        // The null partner makes the other marmalade launch with kind NONE and keeps it from
        // calling back into this one.
        if (auto* other = item2->GetTopItemInterface()) other->Destroy(item2, nullptr);
    } else if (item2->Combinable) {
        item2->DestroyItem(false, true, nullptr, false);
    } else if (kind == ItemsTypes::MULTICOLOR) {
        item2->DestroyBehaviour();
    }
    if (piece->square) piece->square->DestroyBlock(false);
}

void ItemMarmalade::DestroySecond(Item*, Item* item2) {
    if (secondItem) secondItem->DestroySecond(secondItem.get(), item2);
    if (noMarmaladeLaunch || destroyStarted) return;
    destroyStarted = true;
    StartCoroutine(CreateMarmaladeWithType(item2 ? item2->currentType : ItemsTypes::NONE));
}

Routine ItemMarmalade::CreateMarmaladeWithType(ItemsTypes kind) {
    // Fliers carry on a partner's kind such as PACKAGE; for the three kinds excluded here they get
    // NONE.
    const bool keepsKind =
        kind != ItemsTypes::MULTICOLOR && kind != ItemsTypes::MARMALADE && kind != ItemsTypes::INGREDIENT;
    const LevelManager* level = LevelManager::THIS.get();
    const bool jelly = OnJelly(this) || (level && OnJelly(level->lastSwitchedItem.get()));
    for (const auto& flier : marmalades) {
        if (!flier) continue;
        flier->targets =
            itemForEditor ? itemForEditor->TargetMarmaladePositions : std::vector<Platform::Vector2Int>{};
        flier->nextItemType = keepsKind ? kind : ItemsTypes::NONE;
        flier->setJelly = jelly;
        flier->StartFly();
        flier->SetDirection(Platform::Vector2::right());
        // Launches are spread over frames, one flier in each.
        co_await Platform::NextFrame{};
    }
    // The fliers are children of this piece, so it must stay active until the last one has
    // switched itself off. Empty entries count as finished.
    co_await Platform::WaitWhile([this] {
        return std::any_of(marmalades.begin(), marmalades.end(),
                           [](const auto& flier) { return flier && flier->gameObject()->activeSelf(); });
    });
    DestroyBehaviour();
}

}  // namespace Brisvale::Scripts::Items
