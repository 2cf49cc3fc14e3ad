// A flying icon: a copy of a destroyed object's image flying to the target panel, or a block flying off.
#include "targets/animate_items.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/i_colorable_component.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace Brisvale::Scripts::TargetScripts {

using Platform::GameObject;
using Platform::Ref;
using Platform::SpriteRenderer;
using Platform::Vector3;

namespace {

// The flight's own clock runs from 0 to FlightEnd; x arrives at ArriveX, y passes its dip at DipY.
constexpr float FlightEnd = 0.5f;
// x arrives before FlightEnd, so over the last fifth of the clock, from 0.4 to 0.5, the icon moves
// only in y.
constexpr float ArriveX = 0.4f;
constexpr float DipY = 0.2f;
constexpr float SpinFrom = 0.05f;
constexpr float SpinSpeed = 1000;  // degrees per second
constexpr std::array<std::string_view, 4> ShrinkOnlyNames{"BigBlock", "AppleGreenBlock", "ApplePinkBlock",
                                                          "AppleYellowBlock"};

// The clamp on t holds x at the destination after ArriveX: at d = 0.45 the ratio is 1.125 and
// counts as 1.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The colour holder's image, else the object's own, else that of its first child with one.
std::string CurrentImage(GameObject& obj) {
    // A colour outside the sprite list is no error; the search goes on with the object's own
    // image.
    if (auto* holder = obj.GetComponent<Items::IColorableComponent>();
        holder && holder->color >= 0 && holder->color < static_cast<int>(holder->Sprites.size()))
        return holder->Sprites[holder->color];
    if (auto* own = obj.GetComponent<SpriteRenderer>(); own && own->sprite)
        return std::string(own->spriteName());
    for (SpriteRenderer* child : obj.GetComponentsInChildren<SpriteRenderer>())
        if (child->sprite) return std::string(child->spriteName());
    return {};
}

}  // namespace

void AnimateItems::InitAnimation(GameObject* obj, Vector3 pos, Vector3 scale, std::function<void()> callback,
                                 std::string sprite) {
    linkObject = obj;
    if (!obj) {
        // With nothing to copy the flight still finishes, so the callback runs and the level's
        // list does not keep the entry.
        Finish(callback);
        return;
    }
    GameObject* icon = GameObject::Create("Icon");
    auto* image = icon->AddComponent<SpriteRenderer>();
    image->SetSprite(sprite.empty() ? CurrentImage(*obj) : sprite);
    image->SetSortingLayerName("UI");
    image->sortingOrder = 10;
    icon->transform().SetPosition(obj->transform().position());
    icon->transform().SetLocalScale(scale);

    Flight flight{obj->transform().position(), pos, scale};
    const auto* cell = obj->GetComponent<Blocks::Square>();
    const Platform::Vector2 size(cell ? cell->sizeInSquares : Platform::Vector2Int{});
    // The squared length tells larger blocks from single cells: 1x1 gives 2, while 2x1 gives 5 and
    // starts at half scale. This case is tested first, so it wins over the ones for small scales.
    if (size.sqrMagnitude() > 4)
        flight.startScale = scale * 0.5f;
    else if (obj->name() == "Sprite" && scale.x < 1)
        flight.startScale = Vector3::one();
    else if (scale.x < 1)
        flight.startScale = scale * 1.2f;
    flight.shrinkOnly =
        std::find(ShrinkOnlyNames.begin(), ShrinkOnlyNames.end(), obj->name()) != ShrinkOnlyNames.end();
    StartCoroutine(Fly(icon, flight, std::move(callback)));
}

// The parameters are taken by value because the routine goes on after InitAnimation has returned;
// references to its locals would dangle.
Platform::Routine AnimateItems::Fly(Ref<GameObject> icon, Flight flight, std::function<void()> callback) {
    const float dipY = flight.start.y + Platform::Random::Range(-2.0f, 0.5f);
    // The flight clock advances by this much per second, so reaching 0.5 takes between 0.625 and
    // 1.25 seconds.
    const float speed = Platform::Random::Range(0.4f, 0.8f);
    for (float d = 0; d < FlightEnd && icon;) {
        co_await Platform::WaitForFixedUpdate{};
        // The icon may have been destroyed during the wait; the loop then ends early, and Finish
        // still runs.
        if (!icon) break;
        const float step = Platform::Time::fixedDeltaTime();
        // Capped so that the last step has d equal to FlightEnd and lands exactly on the
        // destination.
        d = std::min(d + speed * step, FlightEnd);
        // Two straight stretches that meet at dipY: d = 0.1 is halfway to the dip, and d = 0.35 is
        // halfway from there to the destination.
        const float y = d < DipY ? Lerp(flight.start.y, dipY, d / DipY)
                                 : Lerp(dipY, flight.destination.y, (d - DipY) / (FlightEnd - DipY));
        Platform::Transform& place = icon->transform();
        place.SetPosition({Lerp(flight.start.x, flight.destination.x, d / ArriveX), y, 0});
        if (flight.shrinkOnly) {
            // Shrinks from 1.5 times the start scale at d = 0 to 0.15 times at d = 0.5.
            place.SetLocalScale(flight.startScale * (1.5f * (1 - 1.8f * d)));
            continue;
        }
        if (d > SpinFrom) place.Rotate({0, 0, SpinSpeed * step});
        // Shrinks from 1.5 times the start scale to half of it at the end of the flight.
        place.SetLocalScale(flight.startScale * (1.5f * Lerp(1, 1.0f / 3, d / FlightEnd)));
    }
    Platform::Object::Destroy(icon);
    Finish(callback);
}

void AnimateItems::Finish(std::function<void()>& callback) {
    // Runs while the flight is still in the level's list and its object still exists; the removal
    // below also drops entries whose flight is already gone.
    if (callback) callback();
    if (Core::LevelManager* level = Core::LevelManager::THIS.get())
        std::erase_if(level->animateItems,
                      [this](const auto& flight) { return !flight || flight.get() == this; });
    Platform::Object::Destroy(gameObject());
}

}  // namespace Brisvale::Scripts::TargetScripts
