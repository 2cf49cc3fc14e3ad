// The plain coloured piece.
#include "items/item_simple.h"

#include <algorithm>

#include "blocks/square.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "platform/sprite_renderer.h"

namespace Brisvale::Scripts::Items {

// Supplies the default answers of a piece: a plain piece swapped with a special passes the swap on
// with the special first, and Destroy hits the cell's block before removing the piece. The `item2
// != this` test keeps Check from calling itself.
void ItemSimple::Check(Item* item1, Item* item2) {
    if (currentType == ItemsTypes::NONE && item2 && item2 != this && item2->currentType != ItemsTypes::NONE)
        item2->Check(item2, item1);
}

void ItemSimple::Destroy(Item* item1, Item*) {
    // A null item1 means this piece; a piece without a cell skips the block hit and is still
    // removed.
    Item* piece = item1 ? item1 : this;
    if (piece->square) piece->square->DestroyBlock(false);
    piece->DestroyBehaviour();
}

Platform::GameObject* ItemSimple::GetSceneObject() {
    return gameObject();
}

bool ItemSimple::IsCombinable() {
    return Combinable;
}

bool ItemSimple::IsExplodable() {
    return ActivateByExplosion;
}

void ItemSimple::SetExplodable(bool setExplodable) {
    ActivateByExplosion = setExplodable;
}

bool ItemSimple::IsStaticOnStart() {
    return StaticOnStart && Core::LevelManager::GetGameStatus() != Core::GameState::Playing;
}

void ItemSimple::SetOrder(int order) {
    std::vector<Platform::SpriteRenderer*> images;
    for (const auto& renderer : SpriteRenderers)
        if (renderer) images.push_back(renderer.get());
    // The stable sort keeps equal layers in list order. Orders 5, 2, 5 with `order` 10 become 11,
    // 10, 12, closing gaps while the stacking stays.
    std::stable_sort(images.begin(), images.end(),
                     [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (Platform::SpriteRenderer* image : images) image->sortingOrder = order++;
}

Item* ItemSimple::GetParentItem() {
    return gameObject()->GetComponentInParent<Item>();
}

}  // namespace Brisvale::Scripts::Items
