// Point and ray tests against a circle.
#include "platform/circle_collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/raycast_hit2d.h"

namespace Brisvale::Platform {

// Answers point and ray queries against a circle in world space. WorldBounds keeps the circle it
// worked out, and both queries obtain theirs through CurrentShape, which reuses the kept one only
// while the base class reports it current. A radius change must therefore go through ShapeChanged,
// or queries could go on using the old circle.
void CircleCollider2D::SetRadius(float value) {
    circleRadius = value;
    ShapeChanged();
}

void CircleCollider2D::WorldBounds(Vector2& min, Vector2& max) const {
    boundsShape = {WorldCenter(), WorldRadius()};
    const Vector2 center = boundsShape.center;
    const float r = boundsShape.radius;
    min = {center.x - r, center.y - r};
    max = {center.x + r, center.y + r};
}

CircleCollider2D::WorldShape CircleCollider2D::CurrentShape() const {
    return BoundsCurrent() ? boundsShape : WorldShape{WorldCenter(), WorldRadius()};
}

float CircleCollider2D::WorldRadius() const {
    Vector3 scale = transform().lossyScale();
    // Magnitudes are compared, so mirroring does not matter: radius 0.5 under scale (-2, 1) gives
    // 1.
    return std::fabs(circleRadius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    const WorldShape shape = CurrentShape();
    const float r = shape.radius;
    return (point - shape.center).sqrMagnitude() <= r * r;
}

bool CircleCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance,
                               RaycastHit2D& hit) const {
    const WorldShape shape = CurrentShape();
    const Vector2 center = shape.center;
    const float r = shape.radius;
    Vector2 m = origin - center;
    float c = m.sqrMagnitude() - r * r;
    // An origin inside or on the circle hits at once, with a normal facing back along the ray.
    if (c <= 0) {
        hit = {nullptr, origin, -direction, 0};
        return true;
    }
    float b = Vector2::Dot(m, direction);
    // Outside and pointing away.
    if (b > 0) return false;
    // Solves t² + 2bt + c = 0, which relies on a unit direction. From (-3, 0) along (1, 0) to a
    // unit circle at the origin, b = -3 and c = 8, so the discriminant is 1 and the nearer root is
    // 2.
    float discriminant = b * b - c;
    if (discriminant < 0) return false;
    float distance = -b - std::sqrt(discriminant);
    if (distance > maxDistance) return false;
    Vector2 point = origin + direction * distance;
    hit = {nullptr, point, (point - center).normalized(), distance};
    return true;
}

}  // namespace Brisvale::Platform
