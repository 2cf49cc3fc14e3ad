// What a 2D ray or line cast found: the collider, where and how far along, and the surface normal there.
#pragma once

#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// The collider pointer is for use within the current call; keep a Ref to hold on to it.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    // Unit length; the reverse of the ray's direction when the ray starts inside the collider.
    Vector2 normal;
    // World units from the origin; 0 when the ray starts inside the collider.
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace Brisvale::Platform
