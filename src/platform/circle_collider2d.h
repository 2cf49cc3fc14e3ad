// A circle collider: a centre offset and a radius, scaled by the larger of the transform's x and y scale.
#pragma once

#include "platform/collider2d.h"

namespace Brisvale::Platform {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return circleRadius; }
    void SetRadius(float value);

    bool OverlapPoint(Vector2 point) const override;
    bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const override;

    void WorldBounds(Vector2& min, Vector2& max) const override;
    float WorldRadius() const;

private:
    struct WorldShape {
        Vector2 center;
        float radius = 0;
    };
    // The last bounds' shape while they are current (a falling piece's look-ahead ray tests the same few
    // circles many times between moves), else worked out afresh.
    WorldShape CurrentShape() const;

    float circleRadius = 0.5f;
    mutable WorldShape boundsShape;
};

}  // namespace Brisvale::Platform
