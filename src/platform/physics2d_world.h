// The 2D physics of one engine: its live colliders in creation order, and the rigid bodies it steps.
#pragma once

#include "platform/engine_system.h"

#include <vector>

namespace Brisvale::Platform {

class Collider2D;
class Rigidbody2D;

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

    void PhysicsStep(float dt) override;

private:
    std::vector<Collider2D*> colliderList;
    std::vector<Rigidbody2D*> bodies;
};

}  // namespace Brisvale::Platform
