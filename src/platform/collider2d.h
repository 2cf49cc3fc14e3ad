// The base of 2D colliders: a shape on its object's layer that physics queries test against.
#pragma once

#include "platform/component.h"
#include "platform/physics2d_index.h"
#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Queried only while enabled on an object active in the hierarchy. The shape follows the transform's
// world position, z rotation and lossy scale.
class Collider2D : public Component {
public:
    // The shape's centre in the object's local space (scaled and rotated with it).
    Vector2 offset() const { return shapeOffset; }
    void SetOffset(Vector2 value);

    // World-space tests. `direction` is of unit length; a ray starting inside reports distance 0. The
    // hit's point, normal and distance are filled in; naming the collider is the caller's.
    virtual bool OverlapPoint(Vector2 point) const = 0;
    virtual bool Raycast(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const = 0;
    // The world-axis box the shape lies within.
    virtual void WorldBounds(Vector2& min, Vector2& max) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The world position of the shape's centre.
    Vector2 WorldCenter() const;
    // Tells the world's index that the shape's extent changed.
    void ShapeChanged();
    // True while the world's index holds the collider placed by bounds worked out after its last move or
    // shape change: every move of it or an ancestor, and every change of its shape, marks it stale, and
    // placing it again asks for its bounds. A shape kept by WorldBounds is then still the current one.
    bool BoundsCurrent() const { return indexSlot.indexed && !indexSlot.stale; }

private:
    friend class Physics2DIndex;
    friend class Physics2DWorld;

    Vector2 shapeOffset;
    Physics2DIndex::Slot indexSlot;
    // The next collider of the same object in the physics world.
    Collider2D* nextOnObject = nullptr;
};

}  // namespace Brisvale::Platform
