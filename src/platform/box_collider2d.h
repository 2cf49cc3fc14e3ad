// A box collider: a centre offset and a size, turned and scaled with the transform.
#pragma once

#include "platform/collider2d.h"

namespace Brisvale::Platform {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return boxSize; }
    void SetSize(Vector2 value);

    bool OverlapPoint(Vector2 point) const override;
    bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const override;
    void WorldBounds(Vector2& min, Vector2& max) const override;

private:
    Vector2 boxSize{1, 1};

    struct WorldBox {
        Vector2 center;
        Vector2 halfExtents;
        float cosAngle, sinAngle;
        // World to the box's own axes, about its centre.
        Vector2 ToLocal(Vector2 world) const;
        Vector2 DirectionToWorld(Vector2 local) const;
    };
    WorldBox World() const;
};

}  // namespace Brisvale::Platform
