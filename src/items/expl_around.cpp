// The package blast's shock wave: the pieces of the second and third rings around the package are nudged
// outwards and come back.
#include "items/expl_around.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "blocks/square.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/awaitables.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace Brisvale::Scripts::Items {

using Platform::Ref;
using Platform::Vector2;
using Platform::Vector3;

void ExplAround::Awake() {
    // Quickly out, slowly back.
    curve.keys = {{0, 0}, {0.3f, 0.9f}, {0.4f, 1}, {1, 0}};
    // A square ring at distance d has 8 * d cells, so 8, 16 and 24 slots hold the three rings
    // without growing the lists.
    items.reserve(8);
    itemsSecondCirle.reserve(16);
    itemsThirdCircle.reserve(24);
    secondPushes.reserve(16);
    thirdPushes.reserve(24);
}

void ExplAround::OnEnable() {
    items.clear();
    itemsSecondCirle.clear();
    itemsThirdCircle.clear();
    secondPushes.clear();
    thirdPushes.clear();
    const Item* package = item.get();
    const Blocks::Square* cell = package ? package->square.get() : nullptr;
    field = cell ? cell->field : nullptr;
    // The lists were emptied first, so a wave without a package on a cell leaves nothing of an
    // earlier showing for Finish to act on.
    if (!cell || !field) return;
    centre = package->transform().position();
    CollectRing(1, items);
    CollectRing(2, itemsSecondCirle);
    CollectRing(3, itemsThirdCircle);
    StartCoroutine(Wave());
}

void ExplAround::OnDisable() {
    // Recycled early: no image is left out of place.
    for (Push& push : secondPushes) Finish(push);
    for (Push& push : thirdPushes) Finish(push);
    item = nullptr;
}

// Gathers the pieces on the border of a square block around the package's cell; positions off the
// board and empty cells add nothing.
void ExplAround::CollectRing(int distance, std::vector<Ref<Item>>& into) const {
    const Blocks::Square* cell = item->square.get();
    for (int dr = -distance; dr <= distance; ++dr)
        for (int dc = -distance; dc <= distance; ++dc) {
            // The larger offset is the distance: in ring 2, (2, 1) stays and (1, 1) is skipped.
            if (std::max(std::abs(dr), std::abs(dc)) != distance) continue;
            Blocks::Square* square = field->GetSquare(cell->col + dc, cell->row + dr);
            if (Item* piece = square ? square->GetItem() : nullptr) into.emplace_back(piece);
        }
}

// The ring was fixed when the effect appeared, but directions are measured here, from where the
// pieces stand as their push starts.
void ExplAround::StartPushes(const std::vector<Ref<Item>>& ring, float strength, std::vector<Push>& into) {
    for (const Ref<Item>& piece : ring) {
        if (!piece || !piece->itemAnimTransform) continue;
        const Vector2 way = piece->transform().position().xy() - centre.xy();
        const float length = way.magnitude();
        const float scale = piece->transform().lossyScale().x;
        // Both values are divisors below, and a piece exactly at the centre has no outward
        // direction.
        if (length <= 0 || scale == 0) continue;
        // Turns a world distance into the piece's own space: with way (2, 0), strength 0.5 and
        // scale 0.5 the factor is 0.5, giving local (1, 0), which is 0.5 world units.
        const Vector2 local = way * (strength / length / scale);
        into.push_back({piece, {local.x, local.y, 0}});
    }
}

bool ExplAround::Advance(std::vector<Push>& pushes, float elapsed) {
    const float pushSeconds = duration / 2;
    bool running = false;
    for (Push& push : pushes) {
        if (push.done) continue;
        Item* piece = push.piece.get();
        // A piece taken meanwhile shows its own end where it stands.
        if (!piece || !piece->gameObject()->activeInHierarchy() || piece->destroying ||
            elapsed >= pushSeconds) {
            Finish(push);
            continue;
        }
        running = true;
        // With a duration of 0.6 a push lasts 0.3 s, so 0.09 s in is share 0.3 of the time and 0.9
        // of the way.
        const float share = curve.Evaluate(pushSeconds > 0 ? elapsed / pushSeconds : 1);
        piece->itemAnimTransform->SetLocalPosition(piece->defaultTransformPosition + push.away * share);
    }
    return running;
}

// The done mark makes a second call harmless, so OnDisable can run this over pushes that Advance
// has already ended.
void ExplAround::Finish(Push& push) {
    if (push.done) return;
    push.done = true;
    Item* piece = push.piece.get();
    if (piece && piece->gameObject()->activeInHierarchy()) piece->ResetAnimTransform();
}

Platform::Routine ExplAround::Wave() {
    const float started = Platform::Time::time();
    bool second = true, third = true;
    while (second || third) {
        co_await Platform::NextFrame{};
        const float elapsed = Platform::Time::time() - started;
        if (second && elapsed >= SecondRingDelay) {
            // Pushes are built when the delay has passed. A ring without pieces stays empty,
            // Advance returns false for it, and the loop can still end.
            if (secondPushes.empty()) StartPushes(itemsSecondCirle, SecondRingStrength, secondPushes);
            second = Advance(secondPushes, elapsed - SecondRingDelay);
        }
        if (third && elapsed >= ThirdRingDelay) {
            if (thirdPushes.empty()) StartPushes(itemsThirdCircle, ThirdRingStrength, thirdPushes);
            third = Advance(thirdPushes, elapsed - ThirdRingDelay);
        }
    }
}

}  // namespace Brisvale::Scripts::Items
