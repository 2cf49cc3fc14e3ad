// The 2D physics of one engine: its live colliders in creation order, and the rigid bodies it steps.
#pragma once

#include <vector>

#include "platform/engine_system.h"
#include "platform/physics2d_index.h"
#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Colliders and bodies join when enabled on an active object and leave when disabled, so the lists
// hold exactly what queries and steps may touch.
class Physics2DWorld final : public IEngineSystem {
public:
    // The current engine's world, created and registered on first use; null without an engine.
    static Physics2DWorld* Current();
    // The same without creating one.
    static Physics2DWorld* Find();

    Physics2DWorld() = default;

    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);

    // Creation order: the order ties are broken in.
    const std::vector<Collider2D*>& colliders() const { return colliderList; }
    // The colliders that may touch the world box, in creation order: those of the index, or all when
    // the box is too big for it. Valid until the next query.
    const std::vector<Collider2D*>& CollidersNear(Vector2 min, Vector2 max);

    // A transform with colliders moved (it or an ancestor), or a collider's shape changed.
    static void TransformMoved(const Transform& transform);
    void ShapeChanged(Collider2D* collider);

    void PhysicsStep(float dt) override;

private:
    std::vector<Collider2D*> colliderList;
    Physics2DIndex index;
    std::vector<Collider2D*> nearby;
    std::vector<Rigidbody2D*> bodies;
};

}  // namespace Brisvale::Platform
