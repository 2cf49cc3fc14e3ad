// Plays a timeline on an effect: its time runs from 0 to the asset's duration on the engine clock.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/timeline_asset.h"

namespace Brisvale::Platform {

enum class TimelineWrapMode {
    // At the end: back to 0 and stopped.
    None,
    // At the end: kept at the duration and stopped.
    Hold,
    // At the end: on from 0, never finishing.
    Loop,
};

enum class TimelineState { Stopped, Playing, Paused };

// Advanced in the Animation phase, after the animators, by deltaTime while playing and enabled on an
// active object. Reaching the end under None or Hold raises `finished` once per play.
class Timeline final : public Component {
public:
    TimelineWrapMode wrapMode = TimelineWrapMode::None;
    Event<> finished;

    void SetAsset(std::shared_ptr<const TimelineAsset> asset);
    const std::shared_ptr<const TimelineAsset>& asset() const { return assetData; }

    // Seconds; 0 without an asset.
    double duration() const { return assetData ? assetData->duration : 0; }
    double time() const { return playTime; }
    // Clamped to 0 .. duration.
    void SetTime(double seconds);
    TimelineState state() const { return playState; }

    // From the current time (from 0 when it stands at the end); resumes a paused timeline; does nothing
    // while playing.
    void Play();
    void Pause();
    // Back to 0, stopped; `finished` is not raised.
    void Stop();

    // The Animation phase's step for this timeline.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const TimelineAsset> assetData;
    double playTime = 0;
    TimelineState playState = TimelineState::Stopped;
};

}  // namespace Brisvale::Platform
