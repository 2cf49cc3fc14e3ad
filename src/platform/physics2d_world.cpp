// The 2D physics of one engine: registration in creation order, and the rigid-body step.
#include "platform/physics2d_world.h"

#include "platform/collider2d.h"
#include "platform/creation_order.h"
#include "platform/engine.h"
#include "platform/rigidbody2d.h"

#include <algorithm>

namespace Brisvale::Platform {

Physics2DWorld* Physics2DWorld::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->GetOrAddSystem<Physics2DWorld>() : nullptr;
}

Physics2DWorld* Physics2DWorld::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<Physics2DWorld>() : nullptr;
}

void Physics2DWorld::AddCollider(Collider2D* collider) {
    CreationOrder::Insert(colliderList, collider);
}

void Physics2DWorld::RemoveCollider(Collider2D* collider) {
    std::erase(colliderList, collider);
}

void Physics2DWorld::AddBody(Rigidbody2D* body) {
    CreationOrder::Insert(bodies, body);
}

void Physics2DWorld::RemoveBody(Rigidbody2D* body) {
    std::erase(bodies, body);
}

void Physics2DWorld::PhysicsStep(float dt) {
    for (Rigidbody2D* body : bodies) body->Step(dt);
}

}  // namespace Brisvale::Platform
