// Plays a timeline: time, wrapping at the end, and the finish notice.
#include "platform/timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/animator_system.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/guarded.h"

namespace Brisvale::Platform {

void Timeline::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
    assetData = std::move(asset);
    // Only pulls the time back: 8 seconds into the old asset becomes 5 if the new one lasts 5,
    // while an earlier time is kept.
    playTime = std::min(playTime, duration());
}

void Timeline::SetTime(double seconds) {
    // The finite test comes first because clamp would let NaN through; infinity also goes to 0,
    // not to the end.
    playTime = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration()) : 0.0;
}

void Timeline::Play() {
    if (playState == TimelineState::Playing) return;
    // After a Hold finish the time rests at the end, so playing again starts over. A paused
    // timeline resumes where it was.
    if (playState == TimelineState::Stopped && playTime >= duration()) playTime = 0;
    playState = TimelineState::Playing;
}

void Timeline::Pause() {
    if (playState == TimelineState::Playing) playState = TimelineState::Paused;
}

void Timeline::Stop() {
    playState = TimelineState::Stopped;
    playTime = 0;
}

void Timeline::OnEnable() {
    AnimatorSystem::Current()->Add(this);
}

void Timeline::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Find()) system->Remove(this);
}

void Timeline::Advance(float deltaTime) {
    if (playState != TimelineState::Playing) return;
    double length = duration();
    playTime += std::max(double(deltaTime), 0.0);
    if (playTime < length) return;
    if (wrapMode == TimelineWrapMode::Loop) {
        // Keeps the overshoot: with a length of 5, a time of 5.2 becomes 0.2. An empty timeline
        // skips fmod, whose result for a zero divisor is NaN.
        playTime = length > 0 ? std::fmod(playTime, length) : 0;
        return;
    }
    playTime = wrapMode == TimelineWrapMode::Hold ? length : 0;
    // Time and state are settled before the handlers run, so a handler may call Play without its
    // change being overwritten here.
    playState = TimelineState::Stopped;
    Guarded([this] { return "timeline '" + gameObject()->name() + "': a finish handler failed"; },
            [this] { finished.Invoke(); });
}

}  // namespace Brisvale::Platform
