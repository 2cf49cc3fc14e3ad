// The tween facility: move, scale, rotate and value tweens, delayed calls and sequences, with easing.
#pragma once

#include <functional>
#include <string_view>

#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/tween_handle.h"
#include "platform/tween_manager.h"
#include "platform/tween_sequence.h"
#include "platform/vector.h"

namespace Brisvale::Platform {

// Statics over the current engine's TweenManager (tween_manager.h has the rules every tween follows).
// Bad input (a missing target or setter, a negative or non-finite duration) is logged and gives an
// inactive handle or a zero duration. Tweens start with the ease OutQuad, one loop, no delay, on scaled
// time.
class Tween {
public:
    // What a transform tween moves: a transform, or the game object it belongs to.
    class Target {
    public:
        Target(Transform& transform);           // NOLINT: implicit, so calls read Tween::Move(transform, ...)
        Target(GameObject& gameObject);         // NOLINT
        Target(GameObject* gameObject);         // NOLINT
        Target(const Ref<GameObject>& object);  // NOLINT
        Target(const Ref<Transform>& transform);  // NOLINT

        Ref<GameObject> object;
    };

    // Room for `capacity` tweens at once before the pool grows.
    static void Init(int capacity) { SetCapacity(capacity); }
    static void SetCapacity(int capacity);
    // Kills every tween without completing it.
    static void Clear();
    // Tweens and sequences running now, nested ones included.
    static int ActiveCount();

    // World position.
    static TweenHandle Move(const Target& target, Vector3 to, float duration);
    static TweenHandle MoveLocal(const Target& target, Vector3 to, float duration);
    static TweenHandle MoveX(const Target& target, float to, float duration);
    static TweenHandle MoveY(const Target& target, float to, float duration);
    // Local scale.
    static TweenHandle Scale(const Target& target, Vector3 to, float duration);
    static TweenHandle Scale(const Target& target, float to, float duration);
    // World and local Euler angles in degrees.
    static TweenHandle Rotate(const Target& target, Vector3 to, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateLocal(const Target& target, Vector3 to, float duration,
                                   RotateMode mode = RotateMode::Fast);

    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
    static TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
    static TweenHandle Value(Color from, Color to, float duration, std::function<void(Color)> setter);

    // Calls `callback` once `delay` seconds have passed.
    static TweenHandle DelayedCall(float delay, std::function<void()> callback);

    static TweenSequence Sequence();

    // Kills every tween moving or tied to `target` (nested ones included: their sequences skip them);
    // returns how many.
    static int Kill(const Target& target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);

private:
    static TweenHandle Create(TweenManager::Kind kind, const Ref<GameObject>& target, TweenManager::Value to,
                              float duration, const char* what);
};

}  // namespace Brisvale::Platform
