// The teleport effect of a cell: plays its timeline while a piece passes through.
#include "blocks/teleport_director.h"

#include "items/item.h"
#include "platform/animator.h"
#include "platform/awaitables.h"
#include "platform/sprite_renderer.h"
#include "platform/timeline.h"

namespace Brisvale::Scripts::Blocks {

void TeleportDirector::SetTeleport(bool entrance) {
    isEntrance = entrance;
    if (auto* image = GetComponent<Platform::SpriteRenderer>())
        image->SetSprite(entrance ? entranceSprite : exitSprite);
}

void TeleportDirector::StartTeleport(Items::Item* item, std::function<void()> callback) {
    if (director) director->Play();
    StartCoroutine(TeleportCor(item, std::move(callback)));
}

Platform::Routine TeleportDirector::TeleportCor(Platform::Ref<Items::Item> item,
                                                std::function<void()> callback) {
    // A timeline that stopped (played out, or never started) lets the piece go at once.
    while (director && director->state() == Platform::TimelineState::Playing && director->time() < endKey)
        co_await Platform::NextFrame{};
    if (item && item->anim) item->anim->SetEnabled(true);
    if (callback) callback();
}

}  // namespace Brisvale::Scripts::Blocks
