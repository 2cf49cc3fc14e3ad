// 2D physics queries: point tests and ray and line casts against the colliders on chosen layers.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "platform/layer_mask.h"
#include "platform/platform_types.h"
#include "platform/raycast_hit2d.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Statics over the current engine's Physics2DWorld. Only colliders enabled on objects active in the
// hierarchy take part. Ties are broken by creation order: a point test over overlapping colliders gives
// the one created last (the one drawn on top, as the scene builds later pieces over earlier ones); hits
// at the same distance come earliest-created first. A zero direction or a negative distance is logged
// and finds nothing. No query allocates except those returning a vector.
class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kEverything);
    // Created last first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::kEverything);

    // The nearest hit; an empty hit (false) when there is none.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = LayerMask::kEverything);
    // The nearest results.size() hits, nearest first; returns how many were written.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = kInfinity, int layerMask = LayerMask::kEverything);
    // Every hit, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int layerMask = LayerMask::kEverything);
    // The nearest hit on the segment from `start` to `end`; from a single point, a collider containing it.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = LayerMask::kEverything);
};

}  // namespace Brisvale::Platform
