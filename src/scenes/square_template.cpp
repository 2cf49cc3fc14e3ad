// The cell template of a field, and the teleport effect its teleport cells carry.
#include "scenes/square_template.h"

#include <memory>

#include "blocks/square.h"
#include "blocks/square_block_template.h"
#include "blocks/teleport_director.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/timeline.h"
#include "platform/timeline_asset.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Scripts::Blocks::SquareBlockTemplate;
using Scripts::Blocks::SquareTypes;

namespace {

constexpr float TeleportSeconds = 0.4f;
constexpr float TeleportReleaseAt = 0.2f;  // seconds into the timeline when the piece shows again

}  // namespace

GameObject* SquareTemplate() {
    GameObject* object = GameObject::Create("Square");
    auto* image = object->AddComponent<Platform::SpriteRenderer>();
    image->SetSortingLayerName("Background");
    auto* square = object->AddComponent<Scripts::Blocks::Square>();
    square->teleportEffect = &TeleportEffectTemplate;
    // Without the template the cell keeps the plain defaults: pieces go in and out, hits count.
    if (const SquareBlockTemplate* plain = SquareBlockTemplate::Find(SquareTypes::EmptySquare)) {
        square->canMoveIn = plain->canMoveIn;
        square->canMoveOut = plain->canMoveOut;
        square->cannotBeDestroy = plain->cannotBeDestroy;
        square->undestroyable = plain->undestroyable;
        square->score = plain->score;
        if (!plain->sprite.empty()) image->SetSprite(plain->sprite);
    }
    return object;
}

GameObject* TeleportEffectTemplate() {
    GameObject* object = GameObject::Create("Teleport");
    auto* image = object->AddComponent<Platform::SpriteRenderer>();
    image->SetSortingLayerName("Background");
    image->sortingOrder = 3;
    auto* timeline = object->AddComponent<Platform::Timeline>();
    timeline->SetAsset(std::make_shared<const Platform::TimelineAsset>(
        Platform::TimelineAsset{"teleport", TeleportSeconds}));
    auto* director = object->AddComponent<Scripts::Blocks::TeleportDirector>();
    director->director = timeline;
    director->endKey = TeleportReleaseAt;
    director->entranceSprite = "cell_teleport_in";
    director->exitSprite = "cell_teleport_out";
    return object;
}

}  // namespace Brisvale::Scenes
