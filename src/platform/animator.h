// Plays an animator controller on its object: states, transitions, exit times and clip events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator_controller.h"
#include "platform/component.h"

namespace Brisvale::Platform {

// Advanced once per frame in the Animation phase by deltaTime × speed × the state's speed, while enabled
// on an active object. One with nothing to do but let its clip time run (no transition can be taken, no
// exit time or event lies ahead) rests out of the phase until a parameter, its state or its speed
// changes; the frames it rests through are run on its clip time, one by one as the phase would have run
// them, only when that time is read. Enabled again after being disabled or deactivated (a window shown again,
// a pooled piece taken again), it starts over from the default state with default parameters, unless
// keepStateOnDisable is set.
//
// Each advance first takes a transition whose conditions hold (from any state first, then from the
// current one, in authored order); then time runs, firing the clip's events in time order, once per pass
// of a looping clip, and an exit-time transition is taken at the moment its exit time is reached, the
// rest of the frame's time going to the next state. Transitions are instantaneous (no blending); one
// layer.
//
// Names that the controller lacks (parameters, states) are logged once per animator and ignored.
class Animator final : public Component {
public:
    struct StateInfo {
        std::string_view name;
        // Seconds.
        float length = 0;
        // Clip seconds since the state began; keeps growing past the end and over loops.
        float time = 0;
        // time / length (1 for a clip of no length).
        float normalizedTime = 0;
        bool loop = false;
    };

    bool keepStateOnDisable = false;

    // Scales the clock of every state; 0 holds the clip where it is.
    float speed() const { return playSpeed; }
    void SetSpeed(float value);

    // Starts at the controller's default state with every parameter at its default; null stops the
    // animator.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controllerData; }
    // Back to the default state and the default parameters.
    void Rebind();

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Jumps to the state at `normalizedTime` of its clip; its events from that point on fire as it plays.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // Empty without a controller.
    std::string_view GetCurrentState() const;
    StateInfo GetCurrentStateInfo() const;
    float normalizedTime() const { return GetCurrentStateInfo().normalizedTime; }
    bool IsInState(std::string_view stateName) const;

    // The Animation phase's step for this animator; true when it has nothing to do but let its clip time
    // run until a parameter, its state or its speed changes.
    bool Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    using Kind = AnimatorController::ParameterType;

    // Back into the Animation phase when resting: something it acts on changed.
    void Wake() {
        if (restingSlot >= 0) WakeFromRest();
    }
    void WakeFromRest();
    // Clip seconds in the current state, with the frames rested through run.
    double StateTime() const;
    // Resting: the frames since it was last counted are owed, up to the system's count `framesRun`.
    void OweFramesUntil(uint64_t framesRun) const;
    void RunOwedFrames() const;
    // The clip seconds one frame of `deltaTime` runs in the current state.
    double FrameClipSeconds(float deltaTime) const;
    float EffectiveSpeed() const;
    // `clipRate`: the clip seconds per second of the clock.
    bool NothingAhead(double clipRate) const;
    void EnterState(int state, float normalizedTime);
    bool TakeConditionTransition();
    // The exit-time transitions of the current state whose conditions hold, in the order they are tried.
    void CollectExitTransitions();
    void SetValue(int parameter, float value);
    bool ConditionsHold(const AnimatorController::CompiledTransition& transition) const;
    void ConsumeTriggers(const AnimatorController::CompiledTransition& transition);
    // The clip seconds at which `transition` leaves the current state, or a negative value when it does
    // not wait for an exit time.
    double ExitThreshold(const AnimatorController::CompiledTransition& transition) const;
    // Where a state begins when a transition enters it: its cycle offset parameter, if any.
    float EntryTime(int state) const;
    // Runs clip time forwards, firing events; false when an event handler changed the state or stopped
    // the animator.
    bool RunClip(double clipSeconds);
    bool FireEvents(double from, double to, bool includeFrom);
    void Dispatch(const std::string& functionName);
    // -1, logged once, when the controller has no parameter of this name and kind.
    int Parameter(std::string_view name, Kind kind) const;
    void WarnOnce(std::vector<std::string>& seen, std::string_view name, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controllerData;
    float playSpeed = 1;
    int state = -1;
    // The controller's description of `state`; null without a state.
    const AnimatorController::State* current = nullptr;
    // Clip seconds in the current state, unwrapped over loops, before the owed frames.
    mutable double stateTime = 0;
    // Frames rested through whose `owedStep` clip seconds each are not yet on stateTime.
    mutable uint64_t owedFrames = 0;
    double owedStep = 0;
    // Kept by the AnimatorSystem: the place in its resting list (-1: not resting) and the frame count
    // up to which the owed frames are counted.
    int restingSlot = -1;
    mutable uint64_t restingSince = 0;
    // Events exactly at the entry time still fire on the first run after entering.
    bool entering = false;
    // Changes whenever a state is entered, so event handlers that jump elsewhere are noticed.
    uint64_t entries = 0;
    std::vector<float> values;
    // A parameter or the state changed since the conditions were last tested.
    bool conditionsChanged = true;
    std::vector<const AnimatorController::CompiledTransition*> holdingExits;
    mutable std::vector<std::string> warnedNames;
    mutable std::vector<std::string> warnedEvents;
};

}  // namespace Brisvale::Platform
