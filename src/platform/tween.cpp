// The tween facility's statics: creating tweens on the current engine's manager.
#include "platform/tween.h"

#include <cmath>
#include <string>

#include "platform/debug_log.h"
#include "platform/game_object.h"

namespace Brisvale::Platform {

namespace {

// Packs a float, vector or color into the one four-component form that records hold; components
// not given are 0.
TweenManager::Value Values(float x, float y = 0, float z = 0, float w = 0) {
    return {{x, y, z, w}};
}

}  // namespace

// Every form of target is reduced to a reference to the game object, so Create and Kill deal with
// one type. A null transform reference becomes a null object, which Create refuses for transform
// tweens.
Tween::Target::Target(Transform& transform) : object(transform.gameObject()) {}
Tween::Target::Target(GameObject& gameObject) : object(&gameObject) {}
Tween::Target::Target(GameObject* gameObject) : object(gameObject) {}
Tween::Target::Target(const Ref<GameObject>& object) : object(object) {}
Tween::Target::Target(const Ref<Transform>& transform)
    : object(transform ? transform->gameObject() : nullptr) {}

void Tween::SetCapacity(int capacity) {
    if (TweenManager* manager = TweenManager::Current()) manager->SetCapacity(capacity);
}

void Tween::Clear() {
    if (TweenManager* manager = TweenManager::Find()) manager->Clear();
}

int Tween::ActiveCount() {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->activeCount() : 0;
}

// The common path for every new tween. The refusals come before Allocate, so a refused call takes
// no record and returns an inactive handle. `what` is the name of the public call, used in the log
// messages.
TweenHandle Tween::Create(TweenManager::Kind kind, const Ref<GameObject>& target, TweenManager::Value to,
                          float duration, const char* what) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) {
        Debug::LogError(std::string(what) + ": no engine to run the tween");
        return {};
    }
    using Kind = TweenManager::Kind;
    // Lists the kinds that run without an object; any kind not named here counts as a transform
    // tween and must have a live target. TweenHandle::SetTarget has the same list, so a new kind
    // without a transform has to be added in both places.
    bool transformKind = kind != Kind::FloatValue && kind != Kind::Vector3Value && kind != Kind::ColorValue &&
                         kind != Kind::Callback && kind != Kind::Sequence;
    if (transformKind && (!target || target->IsDestroyed())) {
        Debug::LogError(std::string(what) + ": the target does not exist");
        return {};
    }
    // Written as a negation so that NaN, for which every comparison is false, is caught as well.
    // Infinity passes the comparison and needs its own test. Unlike a missing target, a bad
    // duration does not refuse the tween: -1 is logged and runs as 0.
    if (!(duration >= 0) || std::isinf(duration)) {
        Debug::LogError(std::string(what) + ": a duration must be 0 or more seconds, not " +
                        std::to_string(duration));
        duration = 0;
    }
    uint32_t index = manager->Allocate(kind);
    TweenManager::Record& r = manager->At(index);
    r.target = target;
    // Kept apart from the reference itself: value tweens, delayed calls and sequences begin with
    // false, and Kill by target passes over them until SetTarget ties them to an object.
    r.hasTarget = transformKind;
    r.to = to;
    r.duration = duration;
    // The serial ties the handle to this use of the record, so Resolve can tell it from a later
    // tween at the same index.
    return TweenHandle(index, r.serial);
}

TweenHandle Tween::Move(const Target& target, Vector3 to, float duration) {
    return Create(TweenManager::Kind::Position, target.object, Values(to.x, to.y, to.z), duration, "Move");
}

TweenHandle Tween::MoveLocal(const Target& target, Vector3 to, float duration) {
    return Create(TweenManager::Kind::LocalPosition, target.object, Values(to.x, to.y, to.z), duration,
                  "MoveLocal");
}

// Only the first component carries the target value, for x here and for y in MoveY; the kind says
// which axis it belongs to.
TweenHandle Tween::MoveX(const Target& target, float to, float duration) {
    return Create(TweenManager::Kind::PositionX, target.object, Values(to), duration, "MoveX");
}

TweenHandle Tween::MoveY(const Target& target, float to, float duration) {
    return Create(TweenManager::Kind::PositionY, target.object, Values(to), duration, "MoveY");
}

TweenHandle Tween::Scale(const Target& target, Vector3 to, float duration) {
    return Create(TweenManager::Kind::LocalScale, target.object, Values(to.x, to.y, to.z), duration, "Scale");
}

TweenHandle Tween::Scale(const Target& target, float to, float duration) {
    return Scale(target, Vector3(to, to, to), duration);
}

TweenHandle Tween::Rotate(const Target& target, Vector3 to, float duration, RotateMode mode) {
    TweenHandle handle =
        Create(TweenManager::Kind::Rotation, target.object, Values(to.x, to.y, to.z), duration, "Rotate");
    // Create has no parameter for the mode, so it is written into the record afterwards. If Create
    // refused the tween, Resolve gives null and the inactive handle is returned as it is.
    if (TweenManager::Record* r = handle.Resolve()) r->rotateMode = mode;
    return handle;
}

TweenHandle Tween::RotateLocal(const Target& target, Vector3 to, float duration, RotateMode mode) {
    TweenHandle handle = Create(TweenManager::Kind::LocalRotation, target.object, Values(to.x, to.y, to.z),
                                duration, "RotateLocal");
    if (TweenManager::Record* r = handle.Resolve()) r->rotateMode = mode;
    return handle;
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    // Checked before Create, so a call without a setter leaves no tween behind that would have
    // nowhere to write.
    if (!setter) {
        Debug::LogError("Value: a value tween needs a setter");
        return {};
    }
    TweenHandle handle = Create(TweenManager::Kind::FloatValue, nullptr, Values(to), duration, "Value");
    if (TweenManager::Record* r = handle.Resolve()) {
        // The caller supplies the start value because a value tween has no transform to read it
        // from. It is stored right after creation, together with the setter.
        r->from = Values(from);
        r->floatSetter = std::move(setter);
    }
    return handle;
}

TweenHandle Tween::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    if (!setter) {
        Debug::LogError("Value: a value tween needs a setter");
        return {};
    }
    TweenHandle handle =
        Create(TweenManager::Kind::Vector3Value, nullptr, Values(to.x, to.y, to.z), duration, "Value");
    if (TweenManager::Record* r = handle.Resolve()) {
        r->from = Values(from.x, from.y, from.z);
        r->vector3Setter = std::move(setter);
    }
    return handle;
}

TweenHandle Tween::Value(Color from, Color to, float duration, std::function<void(Color)> setter) {
    if (!setter) {
        Debug::LogError("Value: a value tween needs a setter");
        return {};
    }
    TweenHandle handle =
        Create(TweenManager::Kind::ColorValue, nullptr, Values(to.r, to.g, to.b, to.a), duration, "Value");
    // The same steps as the float and vector forms, but all four components are used, with alpha
    // as the last.
    if (TweenManager::Record* r = handle.Resolve()) {
        r->from = Values(from.r, from.g, from.b, from.a);
        r->colorSetter = std::move(setter);
    }
    return handle;
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> callback) {
    if (!callback) {
        Debug::LogError("DelayedCall: the call is empty");
        return {};
    }
    // The wait is passed as the tween's duration, not as its delay: DelayedCall(2, f) is a
    // callback tween 2 seconds long. A negative or non-finite wait is therefore logged by Create
    // and becomes 0.
    TweenHandle handle = Create(TweenManager::Kind::Callback, nullptr, {}, delay, "DelayedCall");
    if (TweenManager::Record* r = handle.Resolve()) r->action = std::move(callback);
    return handle;
}

// Starts with a duration of 0 and no children. The plain handle is rewrapped as a TweenSequence
// with the same index and serial; if Create failed, both are 0 and the sequence is inactive like a
// default handle.
TweenSequence Tween::Sequence() {
    TweenHandle handle = Create(TweenManager::Kind::Sequence, nullptr, {}, 0, "Sequence");
    return TweenSequence(handle.index, handle.serial);
}

int Tween::Kill(const Target& target, bool complete) {
    TweenManager* manager = TweenManager::Find();
    // A null target ends here with 0, so it is never compared with the records.
    if (!manager || !target.object) return 0;
    // The predicate captures nothing and gets the target through the untyped context pointer, so
    // its cast must match the type of what is passed below. The pointer refers to this call's
    // argument and must not be kept after the call.
    return manager->KillMatching(
        [](const TweenManager::Record& r, const void* context) {
            return r.hasTarget && r.target == *static_cast<const Ref<GameObject>*>(context);
        },
        &target.object, complete);
}

int Tween::KillById(std::string_view id, bool complete) {
    TweenManager* manager = TweenManager::Find();
    if (!manager) return 0;
    if (id.empty()) {
        Debug::LogError("KillById: an empty id names no tween");
        return 0;
    }
    // The context is the address of the string_view itself, not of its characters, and the cast in
    // the predicate has to agree with that. Ids need not be unique: each tween with this id is
    // matched, and the total is returned.
    return manager->KillMatching(
        [](const TweenManager::Record& r, const void* context) {
            return r.id == *static_cast<const std::string_view*>(context);
        },
        &id, complete);
}

}  // namespace Brisvale::Platform
