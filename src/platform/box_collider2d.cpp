// Point and ray tests against a turned box.
#include "platform/box_collider2d.h"

#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/raycast_hit2d.h"

namespace Brisvale::Platform {

namespace {
// Each query first works out the box in world space as a centre, half extents and the cosine and
// sine of its turn. Point and ray tests move their input into the box's own axes, where the box is
// upright and comparing against the half extents is enough. Hits are turned back to world space.
constexpr float kDegreesToRadians = 3.14159265358979f / 180;
}

BoxCollider2D::WorldBox BoxCollider2D::World() const {
    Vector3 scale = transform().lossyScale();
    float angle = transform().eulerAngles().z * kDegreesToRadians;
    // A negative scale mirrors the box; without fabs its half extents would be negative and no
    // point could lie inside.
    return {WorldCenter(),
            {std::fabs(boxSize.x * scale.x) / 2, std::fabs(boxSize.y * scale.y) / 2},
            std::cos(angle),
            std::sin(angle)};
}

void BoxCollider2D::SetSize(Vector2 value) {
    boxSize = value;
    ShapeChanged();
}

void BoxCollider2D::WorldBounds(Vector2& min, Vector2& max) const {
    const WorldBox box = World();
    const float c = std::fabs(box.cosAngle), s = std::fabs(box.sinAngle);
    // Each half extent adds its projection on the world axis. Half extents (2, 1) turned by 90
    // degrees reach (1, 2).
    const Vector2 reach{box.halfExtents.x * c + box.halfExtents.y * s,
                        box.halfExtents.x * s + box.halfExtents.y * c};
    min = box.center - reach;
    max = box.center + reach;
}

Vector2 BoxCollider2D::WorldBox::ToLocal(Vector2 world) const {
    Vector2 d = world - center;
    // Rotates by the negative angle, undoing the box's turn.
    return {d.x * cosAngle + d.y * sinAngle, -d.x * sinAngle + d.y * cosAngle};
}

Vector2 BoxCollider2D::WorldBox::DirectionToWorld(Vector2 local) const {
    return {local.x * cosAngle - local.y * sinAngle, local.x * sinAngle + local.y * cosAngle};
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    WorldBox box = World();
    Vector2 local = box.ToLocal(point);
    // Points on the edge count as inside.
    return std::fabs(local.x) <= box.halfExtents.x && std::fabs(local.y) <= box.halfExtents.y;
}

bool BoxCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const {
    WorldBox box = World();
    Vector2 o = box.ToLocal(origin);
    if (std::fabs(o.x) <= box.halfExtents.x && std::fabs(o.y) <= box.halfExtents.y) {
        // A ray starting inside hits at once, at distance 0, with a normal facing back along the
        // ray.
        hit = {nullptr, origin, -direction, 0};
        return true;
    }
    // The direction in the box's axes (ToLocal without the translation).
    Vector2 d = box.ToLocal(box.center + direction);
    const float ol[2] = {o.x, o.y}, dl[2] = {d.x, d.y}, h[2] = {box.halfExtents.x, box.halfExtents.y};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector2 normal;
    // Slabs: the ray is inside the box between the last entry into and the first exit from an axis band.
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this band, the ray never crosses its borders, so it must already lie between
        // them; this also avoids dividing by almost zero.
        if (std::fabs(dl[axis]) < 1e-12f) {
            if (std::fabs(ol[axis]) > h[axis]) return false;
            continue;
        }
        // With half extent 1, origin -3 and direction 1, the borders are crossed at 2 and 4.
        float t1 = (-h[axis] - ol[axis]) / dl[axis];
        float t2 = (h[axis] - ol[axis]) / dl[axis];
        float near = std::fmin(t1, t2), far = std::fmax(t1, t2);
        if (near > enter) {
            enter = near;
            // The entered face looks against the ray's direction on this axis.
            float side = dl[axis] > 0 ? -1.0f : 1.0f;
            normal = axis == 0 ? Vector2(side, 0) : Vector2(0, side);
        }
        exit = std::fmin(exit, far);
    }
    // `enter` counts in lengths of `direction`, so it is a distance only for a unit vector. It
    // exceeds `exit` when the ray leaves one band before entering the other.
    if (enter > exit || enter < 0 || enter > maxDistance) return false;
    hit = {nullptr, origin + direction * enter, box.DirectionToWorld(normal), enter};
    return true;
}

}  // namespace Brisvale::Platform
