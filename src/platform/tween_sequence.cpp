// Building sequences through their handle.
#include "platform/tween_sequence.h"

#include "platform/debug_log.h"

namespace Brisvale::Platform {

TweenSequence& TweenSequence::Add(double seconds, bool join, const TweenHandle& tween) {
    TweenManager* manager = nullptr;
    if (!Resolve(&manager)) {
        Debug::LogError("the sequence has already ended: the tween is left on its own");
        return *this;
    }
    // The result is dropped on purpose of chaining: SequenceAdd logs a refusal itself, and the
    // caller can go on building.
    manager->SequenceAdd(index, seconds, join, tween.index, tween.serial);
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    TweenManager::Record* r = Resolve();
    // The current length is the new tween's start time. For an ended sequence the 0 is irrelevant,
    // as Add logs the error and stops.
    return Add(r ? r->passLength : 0, false, tween);
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    // The time is ignored when joining; SequenceAdd uses the start of the last entry.
    return Add(0, true, tween);
}

TweenSequence& TweenSequence::Insert(float seconds, const TweenHandle& tween) {
    return Add(seconds, false, tween);
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenManager* manager = nullptr;
    if (Resolve(&manager)) manager->SequenceAddInterval(index, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    TweenManager* manager = nullptr;
    if (!Resolve(&manager)) return *this;
    // An empty std::function throws when called, so it is refused here instead of failing while
    // the sequence plays.
    if (!callback) {
        Debug::LogError("a sequence callback cannot be empty");
        return *this;
    }
    manager->SequenceAddCallback(index, std::move(callback));
    return *this;
}

}  // namespace Brisvale::Platform
