// Plays an animator controller: transitions, clip time, exit times and events.
#include "platform/animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/animation_event_receiver.h"
#include "platform/animator_system.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/guarded.h"

namespace Brisvale::Platform {

namespace {

// Transitions that need no time (bool flags pointing both ways) stop here for the frame.
constexpr int kMaxTransitionsPerAdvance = 16;
// A looping clip far shorter than a frame fires the events of at most this many passes per frame.
constexpr int64_t kMaxPassesPerRun = 64;

const char* KindName(AnimatorController::ParameterType kind) {
    switch (kind) {
        case AnimatorController::ParameterType::Trigger:
            return "trigger";
        case AnimatorController::ParameterType::Bool:
            return "bool";
        case AnimatorController::ParameterType::Float:
            return "float";
    }
    return "parameter";
}

// What one frame's run does to the clip time: a state authored to play backwards rewinds to 0 at most.
double RunClipTime(double time, double clipSeconds) {
    // Forward time is not wrapped at the clip's length. It keeps growing over the passes of a
    // looping clip, and FireEvents and ExitThreshold work out the pass from it.
    return clipSeconds < 0 ? std::max(time + clipSeconds, 0.0) : time + clipSeconds;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controllerData = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    // Reset before anything else: `current` points into the controller's states, and SetController
    // may just have released the old controller.
    state = -1;
    current = nullptr;
    if (!controllerData) {
        // Counted as an entry (EnterState counts the others), so an event handler that drops the
        // controller ends the clip it came from.
        ++entries;
        Wake();
        owedFrames = 0;
        values.clear();
        return;
    }
    const std::span<const float> defaults = controllerData->DefaultValues();
    // Must come before EnterState, because EntryTime reads the start offset of the default state
    // from these values.
    values.assign(defaults.begin(), defaults.end());
    EnterState(controllerData->defaultState(), EntryTime(controllerData->defaultState()));
}

void Animator::WarnOnce(std::vector<std::string>& seen, std::string_view name,
                        const std::string& message) const {
    // The name alone is the key, so a different message about the same name in the same list is
    // not logged either.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return;
    seen.emplace_back(name);
    Debug::LogWarning("animator on '" + gameObject()->name() + "': " + message);
}

// Shared lookup of the setters and getters. A missing controller, an unknown name or a wrong kind
// warns once and gives -1, on which setters do nothing and getters return false or 0.
int Animator::Parameter(std::string_view name, Kind kind) const {
    if (!controllerData) {
        WarnOnce(warnedNames, name, "no controller for the parameter \"" + std::string(name) + "\"");
        return -1;
    }
    int p = controllerData->FindParameter(name);
    if (p < 0) {
        WarnOnce(
            warnedNames, name,
            "the controller '" + controllerData->name() + "' has no parameter \"" + std::string(name) + "\"");
        return -1;
    }
    if (controllerData->parameter(p).type != kind) {
        std::string message = "\"";
        message.append(name).append("\" is a ").append(KindName(controllerData->parameter(p).type));
        message.append(", not a ").append(KindName(kind));
        WarnOnce(warnedNames, name, message);
        return -1;
    }
    return p;
}

void Animator::SetValue(int parameter, float value) {
    float& slot = values[size_t(parameter)];
    // Setting the same value again leaves a resting animator at rest, so callers may set a
    // parameter every frame.
    if (slot == value) return;
    slot = value;
    conditionsChanged = true;
    Wake();
}

void Animator::SetSpeed(float value) {
    // Compared by bits, so a change from 0.0 to -0.0 counts, while setting the same NaN again does
    // not.
    if (std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(playSpeed)) return;
    // The frames rested through ran at the old speed.
    Wake();
    playSpeed = value;
}

void Animator::SetTrigger(std::string_view name) {
    // Stored as 1 and left set until a transition that tests it is taken, ResetTrigger clears it
    // or Rebind restores the defaults.
    if (int p = Parameter(name, Kind::Trigger); p >= 0) SetValue(p, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    if (int p = Parameter(name, Kind::Trigger); p >= 0) SetValue(p, 0);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int p = Parameter(name, Kind::Bool); p >= 0) SetValue(p, value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    int p = Parameter(name, Kind::Bool);
    return p >= 0 && values[size_t(p)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int p = Parameter(name, Kind::Float); p >= 0) SetValue(p, value);
}

float Animator::GetFloat(std::string_view name) const {
    int p = Parameter(name, Kind::Float);
    return p >= 0 ? values[size_t(p)] : 0.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = controllerData ? controllerData->FindState(stateName) : -1;
    if (s < 0) {
        WarnOnce(warnedNames, stateName, "no state \"" + std::string(stateName) + "\" to play");
        return;
    }
    // Playing the current state again restarts it. The start is a fraction of the clip, so 0.5 on
    // a 2 second clip starts at 1 second; negative and non-finite values start at 0.
    EnterState(s, std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f);
}

std::string_view Animator::GetCurrentState() const {
    return current ? std::string_view(current->name) : std::string_view();
}

Animator::StateInfo Animator::GetCurrentStateInfo() const {
    if (state < 0) return {};
    const AnimatorController::State& s = *current;
    float length = s.clip.length;
    const double time = StateTime();
    // The fraction is not wrapped for a looping clip: 5 seconds into a 2 second clip gives 2.5. A
    // clip of no length reports 1.
    return {s.name, length, float(time), length > 0 ? float(time / length) : 1.0f, s.clip.loop};
}

bool Animator::IsInState(std::string_view stateName) const {
    return state >= 0 && GetCurrentState() == stateName;
}

void Animator::OnEnable() {
    // Runs before the animator joins the system, so a state is already entered at its first frame
    // there. With the flag set, the state and parameters from before the disable carry on.
    if (!keepStateOnDisable) Rebind();
    AnimatorSystem::Current()->Add(this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Find()) system->Remove(this);
}

void Animator::WakeFromRest() {
    if (AnimatorSystem* system = AnimatorSystem::Find()) system->Wake(this);
}

// The stored time of a resting animator lags behind. The frames run since then are added to the
// debt and replayed before the time is given out.
double Animator::StateTime() const {
    if (restingSlot >= 0) {
        if (const AnimatorSystem* system = AnimatorSystem::Find()) OweFramesUntil(system->FramesRun(*this));
    }
    RunOwedFrames();
    return stateTime;
}

void Animator::OweFramesUntil(uint64_t framesRun) const {
    owedFrames += framesRun - restingSince;
    // Moves the mark along so that no frame is owed twice: resting since 100, a call at 130 adds
    // 30 and a second call at 130 adds 0.
    restingSince = framesRun;
}

void Animator::RunOwedFrames() const {
    if (owedFrames == 0) return;
    // Frames of no time change nothing after the first (which still settles the sign of a zero).
    if (owedStep == 0) owedFrames = 1;
    // One addition per frame, not a single multiplication, so rounding and the stop at 0 come out
    // as if each frame had been run.
    for (; owedFrames > 0; --owedFrames) stateTime = RunClipTime(stateTime, owedStep);
}

float Animator::EffectiveSpeed() const {
    return std::isfinite(playSpeed) && playSpeed >= 0 ? playSpeed : 0.0f;
}

double Animator::FrameClipSeconds(float deltaTime) const {
    if (state < 0) return 0;
    // Multiplies in the same order as Advance, so the result equals, to the last bit, the step of
    // a frame without a transition.
    return double(deltaTime) * EffectiveSpeed() * double(current->speed);
}

bool Animator::NothingAhead(double clipRate) const {
    if (conditionsChanged || entering) return false;
    const AnimationClip& clip = current->clip;
    // A clip that does not loop fires nothing once its end is behind it.
    const bool eventsAhead =
        !clip.events.empty() && ((clip.loop && clip.length > 0) || stateTime < clip.length);
    // With no exit waiting and no event to come, only a parameter change or a direct call can
    // alter what happens next.
    if (holdingExits.empty() && !eventsAhead) return true;
    // A held clip never reaches an exit time it has not reached yet, nor an event; one played backwards
    // fires no event.
    return clipRate == 0 || (clipRate < 0 && holdingExits.empty());
}

float Animator::EntryTime(int s) const {
    int p = controllerData->CycleOffsetParameter(s);
    if (p < 0) return 0;
    float offset = values[size_t(p)];
    // A fraction of the clip, as EnterState expects: 0.25 on a 2 second clip starts at 0.5
    // seconds. Negative and non-finite offsets become 0.
    return std::isfinite(offset) ? std::max(offset, 0.0f) : 0.0f;
}

void Animator::EnterState(int s, float normalizedTime) {
    Wake();
    // The owed frames belong to the state being left, so they must not be replayed on the new
    // state's clock. Cleared after Wake, which ends the rest they come from.
    owedFrames = 0;
    state = s;
    current = &controllerData->state(s);
    stateTime = double(normalizedTime) * current->clip.length;
    // Makes the next RunClip include events exactly at the start time, which a later run leaves
    // out.
    entering = true;
    // Counts re-entry of the same state too, so FireEvents notices a handler that restarts the
    // clip it is in.
    ++entries;
    conditionsChanged = true;
}

// All conditions must hold: a trigger must be set, any other parameter must match the wanted truth
// value. An empty list holds at once.
bool Animator::ConditionsHold(const AnimatorController::CompiledTransition& transition) const {
    for (const AnimatorController::CompiledCondition& c : transition.conditions) {
        bool set = values[size_t(c.parameter)] != 0;
        if (c.trigger ? !set : set != c.value) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorController::CompiledTransition& transition) {
    for (const AnimatorController::CompiledCondition& c : transition.conditions) {
        // Clearing goes through SetValue, which marks the conditions as changed, so other
        // transitions waiting on this trigger are tested anew.
        if (c.trigger) SetValue(c.parameter, 0);
    }
}

bool Animator::TakeConditionTransition() {
    auto take = [&](const AnimatorController::CompiledTransition& t, bool anyState) {
        // Transitions with an exit time are left to CollectExitTransitions. The self check keeps
        // an any-state transition whose bool stays true from entering its own target again and
        // again.
        if (t.hasExitTime || (anyState && !t.canTransitionToSelf && t.to == state)) return false;
        if (!ConditionsHold(t)) return false;
        ConsumeTriggers(t);
        EnterState(t.to, EntryTime(t.to));
        return true;
    };
    // Any-state transitions come before the state's own, and the first one that holds wins, so
    // order in the controller is priority.
    for (const auto& t : controllerData->AnyStateTransitions())
        if (take(t, true)) return true;
    for (const auto& t : controllerData->TransitionsFrom(state))
        if (take(t, false)) return true;
    return false;
}

void Animator::CollectExitTransitions() {
    // The list points into the controller's transitions and suits only the current state and
    // values. EnterState and SetValue set `conditionsChanged`, which makes Advance rebuild it
    // before the next use.
    holdingExits.clear();
    auto collect = [&](const AnimatorController::CompiledTransition& t, bool anyState) {
        if (!t.hasExitTime || (anyState && !t.canTransitionToSelf && t.to == state)) return;
        if (ConditionsHold(t)) holdingExits.push_back(&t);
    };
    for (const auto& t : controllerData->AnyStateTransitions()) collect(t, true);
    for (const auto& t : controllerData->TransitionsFrom(state)) collect(t, false);
}

double Animator::ExitThreshold(const AnimatorController::CompiledTransition& t) const {
    const AnimationClip& clip = current->clip;
    // A clip of no length has no moment to wait for, so its exit is due now.
    if (clip.length <= 0) return stateTime;
    // From 1 up, the exit time counts passes since the clip's start: 2.5 on a 2 second clip means
    // 5 seconds, once.
    if (!clip.loop || t.exitTime >= 1) return double(t.exitTime) * clip.length;
    // A looping clip offers an exit time below 1 in every pass: the next such moment from now.
    double passes = std::max(std::ceil(stateTime / clip.length - t.exitTime), 0.0);
    // With a 2 second clip, exit time 0.75 and 3.8 seconds played, ceil(1.9 - 0.75) is 2, so the
    // next exit lies at 2.75 * 2 = 5.5 seconds.
    return (passes + t.exitTime) * clip.length;
}

// Spends one frame's time in turns. Each turn takes a transition that needs no time, or runs the
// clip to the earliest exit and enters the next state with the time left, or runs out the frame.
// True means nothing can happen by time alone, so the animator may rest; false means it must be
// advanced again next frame.
bool Animator::Advance(float deltaTime) {
    if (state < 0) return true;
    const float effectiveSpeed = EffectiveSpeed();
    if (std::bit_cast<uint32_t>(effectiveSpeed) != std::bit_cast<uint32_t>(playSpeed))
        WarnOnce(warnedNames, "speed", "a speed must be 0 or more; it acts as 0");
    double remaining = double(deltaTime) * effectiveSpeed;
    for (int taken = 0;; ++taken) {
        if (taken > kMaxTransitionsPerAdvance) {
            WarnOnce(warnedNames, "transitions",
                     "transitions of '" + controllerData->name() + "' go round without time passing");
            return false;
        }
        // Conditions change only with a parameter or the state, so they are tested again only then.
        if (conditionsChanged) {
            conditionsChanged = false;
            // Takes no time, so the new state starts its turn with the same `remaining`.
            if (TakeConditionTransition()) continue;
            CollectExitTransitions();
        }
        // Only now: a state left at once never needed the frames it rested through.
        RunOwedFrames();

        double rate = current->speed;
        const AnimatorController::CompiledTransition* exit = nullptr;
        double wait = std::numeric_limits<double>::infinity();
        for (const AnimatorController::CompiledTransition* t : holdingExits) {
            double threshold = ExitThreshold(*t);
            // Seconds until the exit at the state's rate: from 3.8 to 5.5 at rate 2 is 0.85. A
            // passed threshold is due at once; one still ahead is out of reach when the clip
            // stands still or runs backwards.
            double until = threshold <= stateTime ? 0.0
                           : rate > 0             ? (threshold - stateTime) / rate
                                                  : std::numeric_limits<double>::infinity();
            // Strictly less, so of two exits due together the one collected first wins, any-state
            // ones before the state's own.
            if (until < wait) {
                wait = until;
                exit = t;
            }
        }

        // An exit exactly at the frame's end still counts. The new state then runs a step of 0,
        // which fires the events at its start time.
        bool exits = exit && wait <= remaining;
        double step = exits ? wait : remaining;
        // On false a handler has changed the state or stopped the animator. `current` and `exit`
        // may no longer be valid, so the rest of the frame is dropped.
        if (!RunClip(step * rate)) return false;
        remaining -= step;
        // Exact: a product of two floats fits a double.
        if (!exits) return NothingAhead(double(effectiveSpeed) * rate);
        ConsumeTriggers(*exit);
        EnterState(exit->to, EntryTime(exit->to));
    }
}

bool Animator::RunClip(double clipSeconds) {
    double from = stateTime;
    bool includeFrom = entering;
    // Cleared before events fire, because a handler that enters another state sets it again for
    // that state.
    entering = false;
    // Stored before events fire, so handlers see the time at the end of the run, and a jump made
    // by a handler is not overwritten.
    stateTime = RunClipTime(stateTime, clipSeconds);
    // A state authored to play backwards rewinds without events.
    if (clipSeconds < 0 || current->clip.events.empty()) return true;
    return FireEvents(from, stateTime, includeFrom);
}

bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const AnimationClip& clip = current->clip;
    const uint64_t entered = entries;
    auto window = [&](double a, double b, bool inclusive) {
        for (const AnimationClip::Event& e : clip.events) {
            // Relies on the events being in time order.
            if (e.time > b) break;
            // The start is left out because the run before already covered it: runs 0.1 to 0.2 and
            // 0.2 to 0.3 fire an event at 0.2 once. It is included after an entry.
            if (inclusive ? e.time < a : e.time <= a) continue;
            Dispatch(e.functionName);
            // A handler that jumped to another state, or stopped the animator, ends this run.
            if (entries != entered || !isActiveAndEnabled()) return false;
        }
        return true;
    };
    double length = clip.length;
    // A single pass, cut at the clip's end. Once the start is beyond the end there is nothing to
    // fire, which still counts as a completed run.
    if (!clip.loop || length <= 0) return from > length || window(from, std::min(to, length), includeFrom);
    // With length 1, a run from 0.9 to 2.2 covers passes 0 to 2: after 0.9 up to 1, then 0 to 1,
    // then 0 to 0.2.
    auto first = int64_t(std::floor(from / length));
    auto last = int64_t(std::floor(to / length));
    // Drops the oldest passes and keeps those nearest the end of the run.
    if (last - first > kMaxPassesPerRun) first = last - kMaxPassesPerRun;
    for (int64_t pass = first; pass <= last; ++pass) {
        double base = double(pass) * length;
        // When the line above skipped passes, `from` lies before `base`, and the first pass kept
        // is run in full from 0.
        bool firstPass = pass == first && from >= base;
        // Every later pass begins at 0 inclusive: the play head came in from the pass before.
        if (!window(firstPass ? from - base : 0, std::min(to - base, length), firstPass ? includeFrom : true))
            return false;
    }
    return true;
}

void Animator::Dispatch(const std::string& functionName) {
    bool handled = false;
    for (Component* component : gameObject()->GetComponents<Component>()) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
        // A handler called earlier in this loop may have destroyed this component.
        if (!receiver || component->IsDestroyed()) continue;
        const bool completed = Guarded(
            [&] {
                return "animation event \"" + functionName + "\" on '" + gameObject()->name() + "' failed";
            },
            [&] { handled = receiver->OnAnimationEvent(functionName) || handled; });
        // A handler that failed did know the name, so the warning about an unhandled event is held
        // back.
        handled = handled || !completed;
    }
    if (!handled)
        WarnOnce(warnedEvents, functionName,
                 "no component handles the animation event \"" + functionName + "\"");
}

}  // namespace Brisvale::Platform
