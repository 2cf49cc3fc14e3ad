// A 2D rigid body's angular motion.
#include "platform/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics2d_world.h"

namespace Brisvale::Platform {

void Rigidbody2D::Step(float dt) {
    if (bodyType == RigidbodyType2D::Static) return;
    // A NaN or infinity would otherwise reach the transform, whose angles are read back on the
    // next step.
    if (!std::isfinite(angularVelocity)) angularVelocity = 0;
    // With dt >= 0 the divisor is at least 1, so drag cannot reverse the spin: drag 50 at dt 0.02
    // halves it.
    if (bodyType == RigidbodyType2D::Dynamic) angularVelocity *= 1 / (1 + dt * std::max(angularDrag, 0.0f));
    Vector3 angles = transform().eulerAngles();
    angles.z += angularVelocity * dt;
    transform().SetEulerAngles(angles);
}

void Rigidbody2D::OnEnable() {
    Physics2DWorld::Current()->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (Physics2DWorld* world = Physics2DWorld::Find()) world->RemoveBody(this);
}

}  // namespace Brisvale::Platform
