// The base of 2D colliders: joining and leaving the physics world.
#include "platform/collider2d.h"

#include "platform/game_object.h"
#include "platform/physics2d_world.h"

namespace Brisvale::Platform {

// Keeps the physics world's set of colliders in step with which ones are enabled, and reports
// offset changes to it.
void Collider2D::OnEnable() {
    Physics2DWorld::Current()->AddCollider(this);
}

void Collider2D::OnDisable() {
    // Without a physics world there is nothing to leave, so disabling then does nothing here.
    if (Physics2DWorld* world = Physics2DWorld::Find()) world->RemoveCollider(this);
}

Vector2 Collider2D::WorldCenter() const {
    return transform().TransformPoint(Vector3(shapeOffset)).xy();
}

void Collider2D::SetOffset(Vector2 value) {
    shapeOffset = value;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (Physics2DWorld* world = Physics2DWorld::Find()) world->ShapeChanged(this);
}

}  // namespace Brisvale::Platform
