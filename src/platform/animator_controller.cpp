// Building and validating animator controllers, in code or from their JSON form.
#include "platform/animator_controller.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/animation_data_reader.h"

namespace Brisvale::Platform {

using nlohmann::json;

// The JSON form:
// { "name": "Item",
//   "parameters": [ {"name": "destroy", "type": "Trigger"},
//                   {"name": "package_idle", "type": "Bool", "default": false},
//                   {"name": "ingredient_offset", "type": "Float", "default": 0} ],
//   "defaultState": "idle",
//   "states": [ {"name": "idle", "length": 1, "loop": true, "speed": 1, "cycleOffset": "ingredient_offset",
//                "events": [ {"time": 0.5, "function": "OnFinished"} ]} ],
//   "transitions": [ {"from": "Any", "to": "destroy", "conditions": [ {"parameter": "destroy"} ]},
//                    {"from": "destroy", "to": "idle", "exitTime": 1},
//                    {"from": "idle", "to": "package", "conditions": [ {"parameter": "package_idle",
//                                                                       "value": true} ]} ] }
// Only "states" is required, and per state its "name" and "length".

namespace {

// Needed for descriptions built in code, where an enum can be cast from some other integer. The
// JSON path assigns one of the three named kinds only.
bool IsValidType(AnimatorController::ParameterType type) {
    return type == AnimatorController::ParameterType::Trigger ||
           type == AnimatorController::ParameterType::Bool ||
           type == AnimatorController::ParameterType::Float;
}

// Gives nothing back about success: problems go to `reader`, and FromText tests reader.ok() once,
// after all the sections have been read, so a single pass can gather faults from many places.
void ReadParameter(AnimationDataReader& reader, const json& value, const std::string& path,
                   AnimatorController::Parameter& parameter) {
    if (!reader.Object(value, path, {"name", "type", "default"})) return;
    reader.String(value, path, "name", parameter.name, true);
    std::string type;
    reader.String(value, path, "type", type, true);
    if (type == "Trigger") {
        parameter.type = AnimatorController::ParameterType::Trigger;
    } else if (type == "Bool") {
        parameter.type = AnimatorController::ParameterType::Bool;
    } else if (type == "Float") {
        parameter.type = AnimatorController::ParameterType::Float;
    } else if (!type.empty()) {
        reader.Fault(AnimationDataReader::Member(path, "type"), "expected Trigger, Bool or Float");
    }
    auto it = value.find("default");
    if (it == value.end()) return;
    // Values are kept as floats whatever the kind, so true becomes 1 and false 0, while a number
    // is read as it stands. The parameter's type is not consulted here: a Bool with default 2 is
    // simply non-zero, hence true.
    if (it->is_boolean()) {
        parameter.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
    } else {
        reader.Number(value, path, "default", parameter.defaultValue);
    }
}

void ReadState(AnimationDataReader& reader, const json& value, const std::string& path,
               AnimatorController::State& state) {
    if (!reader.Object(value, path, {"name", "length", "loop", "speed", "cycleOffset", "events"})) return;
    reader.String(value, path, "name", state.name, true);
    // The JSON form has no separate clip name, so the clip goes by the name of its state.
    state.clip.name = state.name;
    reader.Number(value, path, "length", state.clip.length, true);
    reader.Bool(value, path, "loop", state.clip.loop);
    reader.Number(value, path, "speed", state.speed);
    reader.String(value, path, "cycleOffset", state.cycleOffsetParameter);
    const json* events = reader.Array(value, path, "events");
    if (!events) return;
    for (size_t i = 0; i < events->size(); ++i) {
        std::string eventPath = AnimationDataReader::Element(AnimationDataReader::Member(path, "events"), i);
        const json& e = (*events)[i];
        // An element that is not a proper event object is passed over without ending the loop, so
        // the events after it are still read.
        if (!reader.Object(e, eventPath, {"time", "function"})) continue;
        AnimationClip::Event& event = state.clip.events.emplace_back();
        reader.Number(e, eventPath, "time", event.time, true);
        reader.String(e, eventPath, "function", event.functionName, true);
    }
}

void ReadTransition(AnimationDataReader& reader, const json& value, const std::string& path,
                    AnimatorController::Transition& transition) {
    if (!reader.Object(value, path, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"})) return;
    reader.String(value, path, "from", transition.from, true);
    reader.String(value, path, "to", transition.to, true);
    // The presence of the key decides, not its value: "exitTime": 0 still makes a transition that
    // has an exit time, where leaving the key out makes one driven by its conditions alone.
    if (value.contains("exitTime")) {
        transition.hasExitTime = true;
        reader.Number(value, path, "exitTime", transition.exitTime);
    }
    reader.Bool(value, path, "canTransitionToSelf", transition.canTransitionToSelf);
    const json* conditions = reader.Array(value, path, "conditions");
    if (!conditions) return;
    for (size_t i = 0; i < conditions->size(); ++i) {
        std::string conditionPath =
            AnimationDataReader::Element(AnimationDataReader::Member(path, "conditions"), i);
        const json& c = (*conditions)[i];
        if (!reader.Object(c, conditionPath, {"parameter", "value"})) continue;
        AnimatorController::Condition& condition = transition.conditions.emplace_back();
        reader.String(c, conditionPath, "parameter", condition.parameter, true);
        reader.Bool(c, conditionPath, "value", condition.value);
    }
}

// Linear search returning the first match, or -1. Create leans on "first" to find duplicates: with
// names a, b, a, the lookup for item 2 yields 0, which differs from its own index, so the later
// one is reported.
template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return int(i);
    }
    return -1;
}

}  // namespace

// Works in two stages. The checks run over the whole description and collect every fault, then,
// only if there were none, names are turned into indexes and the controller is filled in. The
// description is taken by value because its events are sorted in place and it is finally moved
// into the controller.
std::shared_ptr<const AnimatorController> AnimatorController::Create(Description description,
                                                                     std::string_view source) {
    AnimationDataReader reader(source);
    if (description.states.empty()) reader.Fault("states", "a controller needs at least one state");

    for (size_t i = 0; i < description.parameters.size(); ++i) {
        const Parameter& p = description.parameters[i];
        std::string path = AnimationDataReader::Element("parameters", i);
        if (p.name.empty()) reader.Fault(path, "a parameter needs a name");
        if (IndexByName(description.parameters, p.name) != int(i))
            reader.Fault(path, "the parameter name \"" + p.name + "\" is used twice");
        if (!IsValidType(p.type)) reader.Fault(path, "unknown parameter type");
    }

    for (size_t i = 0; i < description.states.size(); ++i) {
        State& s = description.states[i];
        std::string path = AnimationDataReader::Element("states", i);
        if (s.name.empty()) reader.Fault(path, "a state needs a name");
        if (IndexByName(description.states, s.name) != int(i))
            reader.Fault(path, "the state name \"" + s.name + "\" is used twice");
        // The finite test is needed beside the sign test, since NaN < 0 is false and would slip
        // through. A length of exactly 0 is accepted.
        if (!std::isfinite(s.clip.length) || s.clip.length < 0)
            reader.Fault(path, "the clip length must be 0 or more seconds");
        // Zero and negative speeds pass; only infinities and NaN are refused.
        if (!std::isfinite(s.speed)) reader.Fault(path, "the speed must be a finite number");
        // An empty name means the state has no cycle offset. A name that is given must belong to a
        // Float parameter, so a Bool or Trigger of that name is refused as well.
        if (!s.cycleOffsetParameter.empty()) {
            int p = IndexByName(description.parameters, s.cycleOffsetParameter);
            if (p < 0 || description.parameters[size_t(p)].type != ParameterType::Float)
                reader.Fault(path,
                             "the cycle offset \"" + s.cycleOffsetParameter + "\" is not a float parameter");
        }
        for (size_t e = 0; e < s.clip.events.size(); ++e) {
            const AnimationClip::Event& event = s.clip.events[e];
            std::string eventPath =
                AnimationDataReader::Element(AnimationDataReader::Member(path, "events"), e);
            if (event.functionName.empty()) reader.Fault(eventPath, "an event needs a function name");
            // Written as a negated range so that a NaN time, for which both comparisons are false,
            // is a fault too. Both ends count as inside: in a clip of 1 second, events at 0 and at
            // 1 are accepted.
            if (!(event.time >= 0 && event.time <= s.clip.length))
                reader.Fault(eventPath, "the event time lies outside its clip");
        }
        // Sorted after the event checks, so the indexes in their fault paths are the authored
        // ones. Stable, so events at the same time keep their authored order: A at 0.5, B at 0.2,
        // C at 0.5 become B, A, C.
        std::stable_sort(
            s.clip.events.begin(), s.clip.events.end(),
            [](const AnimationClip::Event& a, const AnimationClip::Event& b) { return a.time < b.time; });
    }

    // Index 0 stands when no default is named, which is the first state. A name that is not found
    // leaves -1 here, but also a fault, so that value never reaches a controller.
    int defaultState = 0;
    if (!description.defaultState.empty()) {
        defaultState = IndexByName(description.states, description.defaultState);
        if (defaultState < 0)
            reader.Fault("defaultState", "no state is named \"" + description.defaultState + "\"");
    }

    size_t conditionCount = 0;
    for (size_t i = 0; i < description.transitions.size(); ++i) {
        const Transition& t = description.transitions[i];
        std::string path = AnimationDataReader::Element("transitions", i);
        // Totalled over all transitions so that the storage for compiled conditions can be
        // reserved in one go further down.
        conditionCount += t.conditions.size();
        // Only `from` may be kAnyState. It is compared before the state names, while `to` must
        // always name a state.
        if (t.from != kAnyState && IndexByName(description.states, t.from) < 0)
            reader.Fault(AnimationDataReader::Member(path, "from"), "no state is named \"" + t.from + "\"");
        if (IndexByName(description.states, t.to) < 0)
            reader.Fault(AnimationDataReader::Member(path, "to"), "no state is named \"" + t.to + "\"");
        // Without either the transition would be taken the moment its state is entered.
        if (t.conditions.empty() && !t.hasExitTime)
            reader.Fault(path, "a transition needs a condition or an exit time");
        // There is no upper limit, because normalized time keeps growing over loops: an exit time
        // of 2.5 on a looping clip falls halfway through its third pass. The value is ignored when
        // hasExitTime is false.
        if (t.hasExitTime && !(std::isfinite(t.exitTime) && t.exitTime >= 0))
            reader.Fault(AnimationDataReader::Member(path, "exitTime"), "the exit time must be 0 or more");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            std::string conditionPath =
                AnimationDataReader::Element(AnimationDataReader::Member(path, "conditions"), c);
            int p = IndexByName(description.parameters, t.conditions[c].parameter);
            if (p < 0) {
                reader.Fault(conditionPath, "no parameter is named \"" + t.conditions[c].parameter + "\"");
            } else if (description.parameters[size_t(p)].type == ParameterType::Float) {
                // A condition carries only a bool to compare with, no threshold, so a float has
                // nothing to be tested against.
                reader.Fault(conditionPath, "a float parameter cannot be a condition");
            }
        }
    }
    // The build below uses lookup results as indexes without testing them again. That holds only
    // because any name that failed to resolve has recorded a fault and returns here.
    if (!reader.ok()) return nullptr;

    // The constructor is private, which std::make_shared could not call, hence the plain new. The
    // controller is filled through this non-const pointer and handed out as const.
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    controller->defaultStateIndex = defaultState;
    // One list per state, including states that nothing leaves, since TransitionsFrom indexes it
    // by state without a range check.
    controller->stateTransitions.resize(description.states.size());
    // A trigger starts unset even if a default was authored: "default": true is stored as 1 in the
    // parameter, yet its starting value is 0.
    for (const Parameter& p : description.parameters)
        controller->defaultValues.push_back(p.type == ParameterType::Trigger ? 0 : p.defaultValue);
    // One entry per state, in state order, as CycleOffsetParameter looks it up by state index.
    for (const State& s : description.states)
        controller->cycleOffsetParameters.push_back(
            s.cycleOffsetParameter.empty() ? -1
                                           : IndexByName(description.parameters, s.cycleOffsetParameter));
    // Reserved in full first: the spans below point into this storage.
    controller->conditions.reserve(conditionCount);
    for (const Transition& t : description.transitions) {
        // Where this transition's conditions begin in the shared storage. With transitions of 2, 0
        // and 1 conditions, `first` is 0, 2 and 2, giving spans over entries 0 to 1, none, and
        // entry 2.
        size_t first = controller->conditions.size();
        for (const Condition& c : t.conditions) {
            const int p = IndexByName(description.parameters, c.parameter);
            controller->conditions.push_back(
                {p, c.value, description.parameters[size_t(p)].type == ParameterType::Trigger});
        }
        CompiledTransition compiled{
            t.from == kAnyState ? -1 : IndexByName(description.states, t.from),
            IndexByName(description.states, t.to),
            std::span<const CompiledCondition>(controller->conditions.data() + first, t.conditions.size()),
            t.hasExitTime,
            t.exitTime,
            t.canTransitionToSelf};
        // Negative only for kAnyState, as other source names were checked above. Appending in the
        // description's order keeps each list in authored order.
        if (compiled.from < 0) {
            controller->anyStateTransitions.push_back(compiled);
        } else {
            controller->stateTransitions[size_t(compiled.from)].push_back(compiled);
        }
    }
    // Moved last, since the loops above still look names up in it. The compiled transitions hold
    // indexes and spans into the controller's own `conditions`, so the move leaves them valid.
    controller->description = std::move(description);
    return controller;
}

// Reads the shape of the text first and leaves the meaning to Create, which reports through a
// reader of its own. Faults found here return before Create, so unresolved names and the like are
// only reported once the shape is right.
std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                       std::string_view source) {
    AnimationDataReader reader(source);
    json value;
    if (!reader.Parse(text, value)) return nullptr;
    Description description;
    if (!reader.Object(value, "", {"name", "parameters", "defaultState", "states", "transitions"}))
        return nullptr;
    reader.String(value, "", "name", description.name);
    reader.String(value, "", "defaultState", description.defaultState);
    // An element is appended for each entry before it is read, so positions in the description
    // match those in the text, and Create's fault paths point at the same entries.
    if (const json* parameters = reader.Array(value, "", "parameters")) {
        for (size_t i = 0; i < parameters->size(); ++i)
            ReadParameter(reader, (*parameters)[i], AnimationDataReader::Element("parameters", i),
                          description.parameters.emplace_back());
    }
    if (const json* states = reader.Array(value, "", "states", true)) {
        for (size_t i = 0; i < states->size(); ++i)
            ReadState(reader, (*states)[i], AnimationDataReader::Element("states", i),
                      description.states.emplace_back());
    }
    if (const json* transitions = reader.Array(value, "", "transitions")) {
        for (size_t i = 0; i < transitions->size(); ++i)
            ReadTransition(reader, (*transitions)[i], AnimationDataReader::Element("transitions", i),
                           description.transitions.emplace_back());
    }
    if (!reader.ok()) return nullptr;
    return Create(std::move(description), source);
}

// The result is meant for state() and TransitionsFrom(), which do not check their index, so test
// for -1 first.
int AnimatorController::FindState(std::string_view stateName) const {
    return IndexByName(description.states, stateName);
}

// The index also fits DefaultValues() and CompiledCondition::parameter, which use the same order.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    return IndexByName(description.parameters, parameterName);
}

}  // namespace Brisvale::Platform
