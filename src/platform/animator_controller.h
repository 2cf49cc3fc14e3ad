// An animator controller as data: parameters, states with their clips, and the transitions between them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation_clip.h"

namespace Brisvale::Platform {

// Built once (in code or from JSON), validated, and then shared read-only by every animator that plays it.
class AnimatorController {
public:
    enum class ParameterType { Trigger, Bool, Float };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Trigger;
        float defaultValue = 0;  // a bool parameter is true when non-zero
    };

    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1;
        // A float parameter read when the state is entered: the clip starts at that fraction of its length.
        std::string cycleOffsetParameter;
    };

    // Holds when the trigger is set, or when the bool parameter equals `value`.
    struct Condition {
        std::string parameter;
        bool value = true;
    };

    struct Transition {
        // A state name, or kAnyState: then the transition is tried from every state, before the
        // current state's own transitions.
        std::string from;
        std::string to;
        // All must hold; the triggers among them are consumed when the transition is taken.
        std::vector<Condition> conditions;
        // With an exit time the transition waits until the state's normalized time reaches `exitTime`.
        bool hasExitTime = false;
        float exitTime = 1;
        // Whether a transition from kAnyState may restart the state that is already playing.
        bool canTransitionToSelf = false;
    };

    struct Description {
        std::string name;
        std::vector<Parameter> parameters;
        std::vector<State> states;
        std::vector<Transition> transitions;
        // Empty: the first state.
        std::string defaultState;
    };

    static constexpr std::string_view kAnyState = "Any";

    // Null, with every fault logged as an error naming `source`, when the description does not hold
    // together (unknown state or parameter names, duplicate names, negative lengths, events outside
    // their clip, no states).
    static std::shared_ptr<const AnimatorController> Create(Description description, std::string_view source);

    // The JSON text of a description (its members are listed in animator_controller.cpp). A text that
    // does not parse, and every misplaced, mistyped or unknown member, is logged with its position or
    // path; null then, or as for Create.
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text, std::string_view source);

    // What the animator reads: every name resolved to an index.
    struct CompiledCondition {
        int parameter;
        bool value;
        // Holds when set, whatever `value` says, and is consumed when its transition is taken.
        bool trigger;
    };
    struct CompiledTransition {
        int from;  // -1: any state
        int to;
        std::span<const CompiledCondition> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };

    const std::string& name() const { return description.name; }
    int stateCount() const { return int(description.states.size()); }
    const State& state(int index) const { return description.states[size_t(index)]; }
    int defaultState() const { return defaultStateIndex; }
    int parameterCount() const { return int(description.parameters.size()); }
    const Parameter& parameter(int index) const { return description.parameters[size_t(index)]; }
    // Every parameter's value at the start, by index (0 for a trigger).
    std::span<const float> DefaultValues() const { return defaultValues; }

    // -1 when absent.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    // The float parameter a state reads its cycle offset from, or -1.
    int CycleOffsetParameter(int stateIndex) const { return cycleOffsetParameters[size_t(stateIndex)]; }

    // In authored order.
    std::span<const CompiledTransition> AnyStateTransitions() const { return anyStateTransitions; }
    std::span<const CompiledTransition> TransitionsFrom(int stateIndex) const {
        return stateTransitions[size_t(stateIndex)];
    }

    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

private:
    AnimatorController() = default;

    Description description;
    int defaultStateIndex = 0;
    std::vector<int> cycleOffsetParameters;
    std::vector<float> defaultValues;
    // Storage the compiled transitions' condition spans point into; never resized after building.
    std::vector<CompiledCondition> conditions;
    std::vector<CompiledTransition> anyStateTransitions;
    std::vector<std::vector<CompiledTransition>> stateTransitions;
};

}  // namespace Brisvale::Platform
