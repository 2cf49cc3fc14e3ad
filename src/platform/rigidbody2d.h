// A 2D rigid body as the game uses it: a rotor spun by angular velocity and slowed by angular drag.
#pragma once

#include "platform/component.h"

namespace Brisvale::Platform {

enum class RigidbodyType2D {
    // Turned by its angular velocity, which its angular drag slows.
    Dynamic,
    // Turned by its angular velocity; drag does not act on it.
    Kinematic,
    // Never turns.
    Static,
};

// Each physics step, while enabled on an active object: the drag first scales the velocity by
// 1 / (1 + dt · angularDrag), then the world z rotation advances by velocity · dt. The transform is
// read back every step, so rotating it by hand between steps is kept. Bodies never sleep: a coasting
// body's velocity shrinks towards 0 without being snapped to it, so a rotor nudged a little each step (the
// bonus wheel) does cross zero.
class Rigidbody2D final : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Degrees per second; positive turns counter-clockwise.
    float angularVelocity = 0;
    // Per second; negative values act as 0.
    float angularDrag = 0.05f;

    // The step the world runs for this body.
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Brisvale::Platform
