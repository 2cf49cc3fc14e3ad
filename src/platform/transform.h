// Position, rotation and scale of a game object in its parent's space, and the parent/child hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/platform_types.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

enum class Space { World, Self };

// A 2D transform: only the z angle rotates positions. World position = parent world position +
// R(parent world z) · (parent lossy scale ⊙ local position); world angles are the sum of the local ones
// up the chain, in degrees, as set (not wrapped); lossy scale is the product of local scales.
class Transform final : public Component {
public:
    Transform* parent() const { return parentTransform; }
    Transform* root() const;
    // Refused (logged) when it would make a cycle or attach to a destroyed object. With
    // `worldPositionStays` the world position, angles and scale are kept; else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;

    int childCount() const { return static_cast<int>(children.size()); }
    // Null (logged) when out of range.
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Among the parent's children (or the scene's root objects).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 position() const { return World().position; }
    void SetPosition(Vector3 position);
    Vector3 localPosition() const { return local.position; }
    void SetLocalPosition(Vector3 position);

    Vector3 localScale() const { return local.scale; }
    void SetLocalScale(Vector3 scale);
    Vector3 lossyScale() const { return World().scale; }

    Vector3 localEulerAngles() const { return local.euler; }
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 eulerAngles() const { return World().euler; }
    void SetEulerAngles(Vector3 degrees);

    // Space::Self moves along the object's own rotated axes, unscaled.
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 degrees) { SetLocalEulerAngles(local.euler + degrees); }

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    // Counts the times the world pose went stale (this transform or one above it moved, turned or scaled,
    // or it changed parents). Whoever read the pose and later finds the same count knows it is unchanged.
    uint32_t poseChanges() const { return staleCount; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Physics2DWorld;

    struct Pose {
        Vector3 position;
        Vector3 euler;
        Vector3 scale = Vector3::one();
    };
    struct WorldPose : Pose {
        float cosZ = 1, sinZ = 0;
    };

    const WorldPose& World() const;
    void MarkDirty();
    std::vector<Transform*>& Siblings() const;
    // A point in this transform's space; on an axis of zero scale the fallback's value is taken.
    Vector3 ToLocal(Vector3 worldPoint, Vector3 fallback) const;

    Pose local;
    mutable WorldPose world;
    // Invariant: a dirty transform has only dirty descendants.
    mutable bool worldDirty = true;
    uint32_t staleCount = 0;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    // The first of this object's colliders in the physics world (linked through them), told when the
    // transform moves.
    Collider2D* indexedColliders = nullptr;
};

}  // namespace Brisvale::Platform
