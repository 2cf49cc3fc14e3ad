// Position, rotation and scale of a game object in its parent's space, and the parent/child hierarchy.
#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics2d_world.h"
#include "platform/render_list.h"

namespace Brisvale::Platform {

namespace {
// Whole quarter turns come out exact, so grids rotated by them keep exact cell positions.
void CosSin(float degrees, float& cosine, float& sine) {
    const float turns = degrees / 90.0f;
    // The size limit keeps the cast to int below in range. Larger angles, infinities and NaN fail
    // the test and take the general path.
    if (turns == std::floor(turns) && std::fabs(turns) < 1e7f) {
        static constexpr float quarterCos[] = {1, 0, -1, 0};
        static constexpr float quarterSin[] = {0, 1, 0, -1};
        // In C++ the remainder of a negative number is negative, so 4 is added before the second
        // remainder. For -90 degrees, turns is -1, -1 % 4 is -1, and the quarter becomes 3: cosine
        // 0, sine -1. For 450 degrees, turns is 5 and the quarter is 1.
        const int quarter = ((int(turns) % 4) + 4) % 4;
        cosine = quarterCos[quarter];
        sine = quarterSin[quarter];
        return;
    }
    const double radians = double(degrees) * std::numbers::pi / 180.0;
    cosine = float(std::cos(radians));
    sine = float(std::sin(radians));
}

// A zero scale cannot be undone; the value the caller already had is kept on that axis.
float Unscale(float value, float scale, float fallback) {
    return scale != 0 ? value / scale : fallback;
}

// Turns about the z axis and passes z through. Calling it with the sine negated undoes the turn,
// which is how ToLocal uses it.
Vector3 Turn(Vector3 v, float cosine, float sine) {
    return {cosine * v.x - sine * v.y, sine * v.x + cosine * v.y, v.z};
}
}  // namespace

// Computes the pose on demand and caches it. A dirty transform first asks its parent, so the
// recursion climbs to the nearest clean ancestor and cleans the chain on the way down. The
// reference points at the cache, which a later recomputation overwrites, so copy it to keep an old
// pose.
const Transform::WorldPose& Transform::World() const {
    if (!worldDirty) return world;
    if (parentTransform) {
        const WorldPose& up = parentTransform->World();
        // The order is scale, turn, then offset. With the parent at (10, 0), scale 2 and turned 90
        // degrees, a local (1, 0) is scaled to (2, 0), turned to (0, 2) and ends at (10, 2).
        world.position = up.position + Turn(Vector3::Scale(up.scale, local.position), up.cosZ, up.sinZ);
        world.euler = up.euler + local.euler;
        world.scale = Vector3::Scale(up.scale, local.scale);
    } else {
        // The cast assigns only the Pose part. The cached cosine and sine are not in `local` and
        // are refreshed below from the new z angle.
        static_cast<Pose&>(world) = local;
    }
    CosSin(world.euler.z, world.cosZ, world.sinZ);
    worldDirty = false;
    return world;
}

void Transform::MarkDirty() {
    // Stopping here relies on the descendants of a dirty transform being dirty already. It also
    // means the count rises once per change from clean to dirty: two moves with no read of the
    // world pose between them count as one.
    if (worldDirty) return;
    worldDirty = true;
    ++staleCount;
    if (indexedColliders) Physics2DWorld::TransformMoved(*this);
    for (Transform* child : children) child->MarkDirty();
}

Transform* Transform::root() const {
    const Transform* at = this;
    while (at->parentTransform) at = at->parentTransform;
    return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse parenting an object to itself. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* at = this; at; at = at->parentTransform)
        if (at == ancestor) return true;
    return false;
}

// Gives the live list that holds this transform, chosen by the current parent, so the result
// changes as soon as parentTransform does.
std::vector<Transform*>& Transform::Siblings() const {
    return parentTransform ? parentTransform->children : Engine::Current().roots;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (IsDestroyed()) {
        Debug::LogWarning("SetParent on the destroyed '" + name() + "' ignored");
        return;
    }
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent refused: '" + newParent->name() + "' is '" + name() + "' or below it");
        return;
    }
    if (newParent && newParent->IsDestroyed()) {
        Debug::LogError("SetParent refused: '" + newParent->name() + "' is destroyed");
        return;
    }
    // Taken while the old parent is still linked. World() follows parentTransform, so a dirty pose
    // read after the switch would be computed against the new parent.
    const WorldPose kept = World();
    // Siblings() depends on parentTransform: this erases from the old list, and the push after the
    // assignment appends to the new one. Swapping these steps would leave the transform in the
    // wrong list.
    std::erase(Siblings(), this);
    RenderList::NoteMove(parentTransform, newParent);
    parentTransform = newParent;
    Siblings().push_back(this);
    if (worldPositionStays) {
        if (newParent) {
            const WorldPose& up = newParent->World();
            // Solves for the local values that reproduce the kept pose. With the parent unrotated
            // at x = 4 with scale 2, a kept x of 10 becomes local 3. On an axis where the parent's
            // scale is 0 the old local value stays.
            local.position = newParent->ToLocal(kept.position, local.position);
            local.euler = kept.euler - up.euler;
            local.scale = {Unscale(kept.scale.x, up.scale.x, local.scale.x),
                           Unscale(kept.scale.y, up.scale.y, local.scale.y),
                           Unscale(kept.scale.z, up.scale.z, local.scale.z)};
        } else {
            local = kept;
        }
    }
    // Needed even when the world pose is kept: the new parent may be dirty, and a clean child
    // below it would break the invariant that MarkDirty's early return depends on.
    MarkDirty();
    Engine::Current().PropagateActivation(*gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild(" + std::to_string(index) + ") of '" + name() + "', which has " +
                        std::to_string(childCount()) + " children");
        return nullptr;
    }
    return children[index];
}

// Takes one name per round: "arm/hand" finds the child "arm", then "hand" among its children.
// Among children of equal name the first in sibling order wins, and there is no backtracking, so a
// "hand" under a second "arm" is not found. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : at->children) {
            if (child->name() == step) {
                next = child;
                break;
            }
        }
        at = next;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    const int last = static_cast<int>(siblings.size()) - 1;
    // Out-of-range indices are pulled to the nearest end. std::clamp needs `last` to be at least
    // 0, which holds as long as this transform is in its own sibling list.
    const int target = std::clamp(index, 0, last);
    const int from = GetSiblingIndex();
    if (from == target) return;
    RenderList::NoteMove(parentTransform, parentTransform);
    // A rotation moves this one entry and keeps the order of the others. In A B C D, moving index
    // 0 to 2 gives B C A D, and moving index 3 to 1 gives A D B C.
    if (from < target)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + target + 1);
    else
        std::rotate(siblings.begin() + target, siblings.begin() + from, siblings.begin() + from + 1);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}

// The current local position is the fallback, so an axis on which the parent has zero scale keeps
// its value.
void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parentTransform ? parentTransform->ToLocal(position, local.position) : position);
}

void Transform::SetLocalPosition(Vector3 position) {
    local.position = position;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    local.scale = scale;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    local.euler = degrees;
    MarkDirty();
}

void Transform::SetEulerAngles(Vector3 degrees) {
    SetLocalEulerAngles(parentTransform ? degrees - parentTransform->eulerAngles() : degrees);
}

// The target is worked out in world space and handed to SetPosition, which converts it back
// through the parent. At a z angle of 90 degrees, a Self delta of (1, 0, 0) moves the object by +1
// along world y.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    const WorldPose& pose = World();
    SetPosition(pose.position + (relativeTo == Space::Self ? Turn(delta, pose.cosZ, pose.sinZ) : delta));
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const WorldPose& pose = World();
    return pose.position + Turn(Vector3::Scale(pose.scale, localPoint), pose.cosZ, pose.sinZ);
}

// With a zero vector as fallback, an axis of zero scale yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return ToLocal(worldPoint, Vector3::zero());
}

// Undoes World()'s steps in reverse: subtract the position, turn back, divide by the scale. For a
// pose at (10, 0), scale 2, turned 90 degrees, the point (10, 2) gives (0, 2), then (2, 0), then
// (1, 0).
Vector3 Transform::ToLocal(Vector3 worldPoint, Vector3 fallback) const {
    const WorldPose& pose = World();
    const Vector3 turned = Turn(worldPoint - pose.position, pose.cosZ, -pose.sinZ);
    return {Unscale(turned.x, pose.scale.x, fallback.x), Unscale(turned.y, pose.scale.y, fallback.y),
            Unscale(turned.z, pose.scale.z, fallback.z)};
}

}  // namespace Brisvale::Platform
