// The failure of a time bomb shown on the board: it grows, shakes, bursts and sends a shock wave.
#include "items/bomb_failed_animation.h"

#include <algorithm>

#include "blocks/square.h"
#include "content/atlas_painter.h"
#include "gui/sound_base.h"
#include "items/item.h"
#include "items/special_effects.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace Brisvale::Scripts::Items {

using Platform::Time;
using Platform::Vector3;

namespace {

constexpr int BombOrder = 5;
constexpr int WaveOrder = 15;
constexpr float NearEnough = 0.5f;  // closer to the end position than this, the bomb does not grow
constexpr float GrowTo = 1.3f;
constexpr float ShakeSeconds = 1;
constexpr float ShakeStart = 0.03f;  // radius of the shake, world units
constexpr float ShakeFade = 0.002f;  // per step
constexpr float ShakeTurn = 0.2f;    // rotation per unit of shake, degrees
constexpr float WaveSeconds = 1;
constexpr float WaveGrowth = 25;  // scale per second
constexpr float WaveDepth = 150;  // units per second away from the viewer

}  // namespace

// On an inactive object no routine starts, so nothing is shown and the callback is not called.
void BombFailedAnimation::BombFailed(Vector3 endPos, float speed, bool hide, std::function<void()> callback) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(Play(endPos, speed, hide, std::move(callback)));
}

// Runs its phases strictly in order: growth, shake, burst, wave, callback. The arguments are taken
// by value because the routine still uses them after the caller has returned.
Platform::Routine BombFailedAnimation::Play(Vector3 endPos, float speed, bool hide,
                                            std::function<void()> callback) {
    Platform::GameObject* bomb = obj ? obj.get() : gameObject();
    for (auto* image : bomb->GetComponentsInChildren<Platform::SpriteRenderer>(true))
        image->sortingOrder = BombOrder;
    Platform::Transform& place = bomb->transform();
    const Vector3 startScale = place.localScale();
    const float distance = Vector3::Distance(place.position(), endPos);
    if (distance > NearEnough) {
        const float started = Time::time();
        // The bomb grows in place for as long as a trip to endPos would take. With distance 10 and
        // speed 5 that is 2 seconds, and after 1 second progress is 0.5 and the scale 1.15 times
        // the start. The speed must be above zero, or progress never reaches 1.
        for (float progress = 0; progress < 1;) {
            co_await Platform::WaitForFixedUpdate{};
            progress = std::min(1.f, (Time::time() - started) * speed / distance);
            place.SetLocalScale(Vector3::Lerp(startScale, startScale * GrowTo, progress));
        }
    }
    // Every shake step is set from this saved pose, not from the previous step, so the random
    // offsets cannot add up to a drift.
    const Vector3 rest = place.position();
    const Vector3 restAngles = place.localEulerAngles();
    float intensity = ShakeStart;
    for (const float started = Time::time(); Time::time() - started < ShakeSeconds;) {
        co_await Platform::WaitForFixedUpdate{};
        const Platform::Vector2 offset = Platform::Random::insideUnitCircle() * intensity;
        place.SetPosition(rest + Vector3{offset.x, offset.y, 0});
        place.SetLocalEulerAngles(restAngles +
                                  Vector3{0, 0, Platform::Random::Range(-1.f, 1.f) * ShakeTurn * intensity});
        // The radius is used up after about 15 steps (0.03 / 0.002). The clamp then holds it at
        // zero, and the bomb stays still if the second is not over yet.
        intensity = std::max(0.f, intensity - ShakeFade);
    }
    place.SetPosition(rest);
    place.SetLocalEulerAngles(restAngles);
    GUI::SoundBase::Play("explosion");
    // The splash takes its tint from the piece, so a bomb object without an Item leaves it in its
    // own colours.
    if (Platform::GameObject* splash = SpecialEffects::PlaceEffect("FireworkSplash", rest))
        if (auto* item = bomb->GetComponent<Item>())
            for (auto* image : splash->GetComponentsInChildren<Platform::SpriteRenderer>(true))
                image->color = Content::AtlasPainter::PieceColor(item->color());
    // The cell is emptied only while it still holds this piece, so a piece that has since taken
    // the place is kept. The link back to the cell is cleared last because the lines before it
    // need it.
    if (auto* item = bomb->GetComponent<Item>()) {
        if (item->square && item->square->GetItem() == item) item->square->SetItem(nullptr);
        item->square = nullptr;
    }
    if (hide) bomb->SetActive(false);
    // The wave starts from endPos, not from where the bomb stands. Without a wave object the
    // callback follows the burst directly.
    if (wave) {
        wave->SetActive(true);
        wave->transform().SetPosition(endPos);
        for (auto* image : wave->GetComponentsInChildren<Platform::SpriteRenderer>(true))
            image->sortingOrder = WaveOrder;
        for (const float started = Time::time(); Time::time() - started < WaveSeconds;) {
            co_await Platform::WaitForFixedUpdate{};
            // Scaling by the step length keeps the growth at 25 per second whatever the step; a
            // step of 0.02 adds 0.5 to each axis.
            const float step = Time::fixedDeltaTime();
            wave->transform().SetLocalScale(wave->transform().localScale() +
                                            Vector3::one() * (WaveGrowth * step));
            wave->transform().SetPosition(wave->transform().position() + Vector3{0, 0, WaveDepth * step});
        }
        wave->SetActive(false);
    }
    if (callback) callback();
}

}  // namespace Brisvale::Scripts::Items
