// The 2D physics of one engine: registration in creation order, and the rigid-body step.
#include "platform/physics2d_world.h"

#include <algorithm>

#include "platform/collider2d.h"
#include "platform/creation_order.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/rigidbody2d.h"

namespace Brisvale::Platform {

// Keeps an engine's colliders in three places that must agree: a list in creation order, a chain
// through each transform, and the spatial index. Adding and removing update all three together. A
// moved transform follows its chain to mark its own colliders stale, and the index places them
// again when a query needs it. Rigid bodies have a separate list, stepped in creation order.
Physics2DWorld* Physics2DWorld::Current() {
    return Engine::CurrentSystem<Physics2DWorld>();
}

Physics2DWorld* Physics2DWorld::Find() {
    return Engine::FindSystem<Physics2DWorld>();
}

void Physics2DWorld::AddCollider(Collider2D* collider) {
    const size_t before = colliderList.size();
    CreationOrder::Insert(colliderList, collider);
    // An unchanged size means the collider was not inserted. Linking one that already heads its
    // chain would make it point to itself, and walks along the chain would never end.
    if (colliderList.size() == before) return;
    Transform& transform = collider->transform();
    collider->nextOnObject = transform.indexedColliders;
    transform.indexedColliders = collider;
    index.Add(collider);
}

void Physics2DWorld::RemoveCollider(Collider2D* collider) {
    const size_t before = colliderList.size();
    std::erase(colliderList, collider);
    if (colliderList.size() == before) return;
    // Walks the links themselves rather than the colliders, so the head and a later entry are
    // unhooked in the same way.
    for (Collider2D** link = &collider->transform().indexedColliders; *link; link = &(*link)->nextOnObject)
        if (*link == collider) {
            *link = collider->nextOnObject;
            break;
        }
    collider->nextOnObject = nullptr;
    index.Remove(collider);
}

const std::vector<Collider2D*>& Physics2DWorld::CollidersNear(Vector2 min, Vector2 max) {
    // `nearby` is one buffer refilled by each call, which spares an allocation per query but
    // overwrites the previous result.
    return index.Candidates(min, max, nearby) ? nearby : colliderList;
}

void Physics2DWorld::TransformMoved(const Transform& transform) {
    // Looks the world up without creating it, so moving objects in a scene without physics does
    // not bring one into being.
    Physics2DWorld* world = Find();
    if (!world) return;
    for (Collider2D* collider = transform.indexedColliders; collider; collider = collider->nextOnObject)
        world->index.MarkStale(collider);
}

void Physics2DWorld::ShapeChanged(Collider2D* collider) {
    index.MarkStale(collider);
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
