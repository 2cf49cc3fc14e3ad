// 2D physics queries over the current engine's colliders.
#include "platform/physics2d.h"

#include <algorithm>

#include "platform/collider2d.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/physics2d_world.h"

namespace Brisvale::Platform {

namespace {

// Answers point, ray and segment queries in two stages: the world supplies the colliders near the
// query's bounding box, then each one that passes this filter gets its own exact test. Ray queries
// first have their input checked and their direction normalised, then share one loop over the
// hits. A single raycast is the buffered version with room for one result, and a linecast is a
// raycast as long as its segment. Candidates arrive in creation order, and the rules for ties
// depend on that.
bool Queryable(const Collider2D& collider, int layerMask) {
    const GameObject* object = collider.gameObject();
    return collider.enabled() && object->activeInHierarchy() && LayerMask(layerMask).Contains(object->layer);
}

// Makes the direction unit length; false, logged, for input no ray can follow.
bool PrepareCast(Vector2& direction, float distance) {
    float length = direction.magnitude();
    // Written as a negated comparison so that a NaN length is refused too; the distance check
    // below does the same.
    if (!(length > 1e-6f)) {
        Debug::LogError("Physics2D: a ray needs a direction, not (" + std::to_string(direction.x) + ", " +
                        std::to_string(direction.y) + ")");
        return false;
    }
    if (!(distance >= 0)) {
        Debug::LogError("Physics2D: a ray's distance must be 0 or more, not " + std::to_string(distance));
        return false;
    }
    // With unit length, direction times distance is the ray's real extent: (3, 4) with distance 10
    // becomes (0.6, 0.8) and ends (6, 8) from the origin.
    direction = direction / length;
    return true;
}

const std::vector<Collider2D*>& CollidersNear(Vector2 a, Vector2 b) {
    static const std::vector<Collider2D*> none;
    Physics2DWorld* world = Physics2DWorld::Find();
    if (!world) return none;
    // The corners are sorted because a ray may run left or towards smaller y: (5, 1) to (2, 3)
    // gives the box (2, 1) to (5, 3).
    return world->CollidersNear({std::min(a.x, b.x), std::min(a.y, b.y)},
                                {std::max(a.x, b.x), std::max(a.y, b.y)});
}

// Every hit in creation order.
template <class OnHit>
void ForEachHit(Vector2 origin, Vector2 direction, float distance, int layerMask, OnHit onHit) {
    // An infinite distance makes the box infinite, which the index declines, so such a ray is
    // tested against the whole collider list.
    for (Collider2D* collider : CollidersNear(origin, origin + direction * distance)) {
        if (!Queryable(*collider, layerMask)) continue;
        RaycastHit2D hit;
        if (collider->Raycast(origin, direction, distance, hit)) {
            hit.collider = collider;
            onHit(hit);
        }
    }
}

}  // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    const std::vector<Collider2D*>& colliders = CollidersNear(point, point);
    // Walking backwards through creation order makes the first match the collider created last.
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
        if (Queryable(**it, layerMask) && (*it)->OverlapPoint(point)) return *it;
    }
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> found;
    const std::vector<Collider2D*>& colliders = CollidersNear(point, point);
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
        if (Queryable(**it, layerMask) && (*it)->OverlapPoint(point)) found.push_back(*it);
    }
    return found;
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, int layerMask) {
    if (results.empty() || !PrepareCast(direction, distance)) return 0;
    size_t count = 0;
    // Keeps the buffer sorted while hits come in, dropping the farthest once it is full. With room
    // for two and distances 5, 2, 3 it holds 5, then 2 5, then 2 3; a further hit at 4 finds its
    // place past the end and is ignored.
    ForEachHit(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) {
        // Strictly nearer only: an equally near hit stays behind the earlier-created one.
        size_t at = count;
        while (at > 0 && hit.distance < results[at - 1].distance) --at;
        if (at >= results.size()) return;
        // When the buffer is full, the shift starts at its last element, which is overwritten
        // instead of moved past the end.
        size_t last = std::min(count, results.size() - 1);
        for (size_t i = last; i > at; --i) results[i] = results[i - 1];
        results[at] = hit;
        count = std::min(count + 1, results.size());
    });
    return int(count);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    RaycastHit2D nearest;
    RaycastNonAlloc(origin, direction, std::span<RaycastHit2D>(&nearest, 1), distance, layerMask);
    return nearest;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    std::vector<RaycastHit2D> hits;
    if (!PrepareCast(direction, distance)) return hits;
    ForEachHit(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) { hits.push_back(hit); });
    // The sort must be stable: equal distances then stay in creation order, as in the buffered
    // version.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    Vector2 along = end - start;
    float length = along.magnitude();
    // The segment vector goes in unnormalised, since the raycast scales it; its length becomes the
    // distance, so nothing beyond `end` is hit.
    if (length > 1e-6f) return Raycast(start, along, length, layerMask);
    // A segment this short has no usable direction, so it becomes a point test. This walk runs
    // forwards and returns the earliest-created collider, unlike OverlapPoint, which returns the
    // latest.
    for (Collider2D* collider : CollidersNear(start, start)) {
        if (Queryable(*collider, layerMask) && collider->OverlapPoint(start)) return {collider, start, {}, 0};
    }
    return {};
}

}  // namespace Brisvale::Platform
