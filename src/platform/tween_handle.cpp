// Settings, control and state of one tween through its handle.
#include "platform/tween_handle.h"

#include <cmath>
#include <string>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

// The manager is looked up on each call instead of being stored, so a handle can outlive the
// engine. The out parameter is written even when the tween is gone; only a non-null record
// guarantees that it is usable.
TweenManager::Record* TweenHandle::Resolve(TweenManager** manager) const {
    TweenManager* m = TweenManager::Find();
    if (manager) *manager = m;
    return m ? m->Resolve(index, serial) : nullptr;
}

// Null has two meanings here: the tween has ended, which is silent, or it sits in a sequence,
// which is logged. Callers need just one check for both.
TweenManager::Record* TweenHandle::ResolveTopLevel(const char* what) const {
    TweenManager::Record* r = Resolve();
    if (r && r->parent != TweenManager::kNone) {
        Debug::LogWarning(std::string("a tween inside a sequence follows the sequence: ") + what +
                          " ignored");
        return nullptr;
    }
    return r;
}

// Uses Resolve rather than ResolveTopLevel, since an ease is not timing that a sequence takes
// over: tweens inside a sequence may still change theirs.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenManager::Record* r = Resolve()) {
        if (r->kind == TweenManager::Kind::Sequence) {
            Debug::LogWarning("a sequence runs linearly: its children carry the eases");
        } else {
            r->ease = ease;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenManager::Record* r = ResolveTopLevel("SetDelay")) {
        // The negated comparison also catches NaN. A refused delay leaves the earlier one in
        // place.
        if (!(seconds >= 0) || std::isinf(seconds)) {
            Debug::LogError("a tween delay must be 0 or more seconds, not " + std::to_string(seconds));
        } else {
            r->delay = seconds;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (TweenManager::Record* r = ResolveTopLevel("SetLoops")) {
        // Any negative count means endless and is stored as -1, and 0 is raised to 1: -5 becomes
        // -1, 0 becomes 1 and 3 stays 3.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (TweenManager::Record* r = ResolveTopLevel("SetUpdate")) r->unscaled = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (TweenManager::Record* r = Resolve()) {
        if (r->started) {
            Debug::LogWarning("SetRelative on a tween that has started is ignored");
        } else {
            r->relative = relative;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Ref<GameObject>& target) {
    if (TweenManager::Record* r = Resolve()) {
        using Kind = TweenManager::Kind;
        // These are the kinds for which Tween::Create needs no target; the two lists must stay in
        // step.
        bool free = r->kind == Kind::FloatValue || r->kind == Kind::Vector3Value ||
                    r->kind == Kind::ColorValue || r->kind == Kind::Callback || r->kind == Kind::Sequence;
        if (!free) {
            Debug::LogWarning("a transform tween's target is its transform: SetTarget ignored");
        } else {
            r->target = target;
            // A null target unties the tween: with the flag false, Tween::Kill by target no longer
            // matches it.
            r->hasTarget = bool(target);
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string_view id) {
    if (TweenManager::Record* r = Resolve()) r->id = id;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenManager::Record* r = Resolve()) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (TweenManager::Record* r = Resolve()) r->onUpdate = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenManager* manager = nullptr;
    // Kill works by index alone, so the serial has to be checked first; otherwise an old handle
    // could end a different tween that now uses the same record.
    if (Resolve(&manager)) manager->Kill(index, complete);
}

void TweenHandle::Pause() {
    if (TweenManager::Record* r = ResolveTopLevel("Pause")) r->paused = true;
}

void TweenHandle::Play() {
    if (TweenManager::Record* r = ResolveTopLevel("Play")) r->paused = false;
}

bool TweenHandle::IsActive() const {
    return Resolve() != nullptr;
}

bool TweenHandle::IsPlaying() const {
    TweenManager* manager = nullptr;
    // A nested tween plays while the sequences around it do.
    for (TweenManager::Record* r = Resolve(&manager); r; r = &manager->At(r->parent)) {
        // Checked at each level on the way out, so one paused sequence anywhere around the tween
        // makes the answer false.
        if (r->paused) return false;
        // Returning at the outermost level also keeps the loop step from looking up kNone as an
        // index.
        if (r->parent == TweenManager::kNone) return true;
    }
    // Reached only when the handle did not resolve, so an ended tween is reported as not playing.
    return false;
}

}  // namespace Brisvale::Platform
