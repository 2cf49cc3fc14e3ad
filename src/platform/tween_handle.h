// A handle to one tween or sequence: fluent settings, control and state; safe to keep after the tween ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/easing.h"
#include "platform/platform_types.h"
#include "platform/ref.h"
#include "platform/tween_manager.h"

namespace Brisvale::Platform {

// Generational: once its tween has ended or been killed the handle is inactive for good, and every
// call on it does nothing. The default handle is inactive.
class TweenHandle {
public:
    TweenHandle() = default;

    // Settings take effect at once, also on a running tween. A tween inside a sequence keeps the timing
    // it joined with: its delay, loops, time mode and pausing belong to the sequence (changes are refused
    // with a logged warning).
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // -1 repeats endlessly; 0 counts as 1.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With `unscaledTime` the tween runs on real time, ignoring the time scale.
    TweenHandle& SetUpdate(bool unscaledTime);
    // The end value counts as an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Ties a value tween, delayed call or sequence to an object: it stops when the object is destroyed
    // and Tween::Kill(object) reaches it. A transform tween's target is its transform.
    TweenHandle& SetTarget(const Ref<GameObject>& target);
    TweenHandle& SetId(std::string_view id);
    // Replaces the callback set before.
    TweenHandle& OnComplete(std::function<void()> callback);
    // After every update that wrote a value.
    TweenHandle& OnUpdate(std::function<void()> callback);

    // With `complete` the tween first jumps to its end (an endless one to the end of its current loop)
    // and runs OnComplete. A tween inside a sequence is only taken out: the sequence skips it.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Neither ended nor killed.
    bool IsActive() const;
    // Active and not paused (a delay counts as playing).
    bool IsPlaying() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class Tween;
    friend class TweenSequence;

    TweenHandle(uint32_t index, uint64_t serial) : index(index), serial(serial) {}
    // Null when the tween is no longer active or there is no engine.
    TweenManager::Record* Resolve(TweenManager** manager = nullptr) const;
    // The record when it may change its timing: live and not inside a sequence.
    TweenManager::Record* ResolveTopLevel(const char* what) const;

    uint32_t index = 0;
    uint64_t serial = 0;
};

}  // namespace Brisvale::Platform
