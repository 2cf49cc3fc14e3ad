// A sequence of tweens, intervals and callbacks on one timeline, played as one tween.
#pragma once

#include <functional>

#include "platform/tween_handle.h"

namespace Brisvale::Platform {

// Built before it starts (in the tween phase of the frame it was created in); from then on it takes
// nothing more. A tween joins only before it starts itself, and only one sequence; its delay and loops are
// part of its place on the timeline, and the sequence owns it from then on (endless loops inside play once).
// Callbacks fire once per pass of the play head over them, forwards only (a ping-pong pass played
// backwards fires none). Children passed over within one frame run before the one under the play head.
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;

    // At the end of everything added so far.
    TweenSequence& Append(const TweenHandle& tween);
    // At the start of the tween, interval or callback added last.
    TweenSequence& Join(const TweenHandle& tween);
    // At `seconds` from the sequence's start.
    TweenSequence& Insert(float seconds, const TweenHandle& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);

private:
    friend class Tween;

    TweenSequence(uint32_t index, uint64_t serial) : TweenHandle(index, serial) {}
    TweenSequence& Add(double seconds, bool join, const TweenHandle& tween);
};

}  // namespace Brisvale::Platform
