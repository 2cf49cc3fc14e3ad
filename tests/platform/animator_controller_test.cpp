// Animator controllers as data: the JSON form, and every fault reported with its path.
#include "platform/animator_controller.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"

using namespace Brisvale::Platform;

namespace {

// A controller is described either as JSON for FromText or as a Description for Create, and both
// must give a usable controller or null with the faults logged under the source's name. This
// well-formed window is the JSON that the first test reads back member by member; the other tests
// break small descriptions one rule at a time. It sits on some edges on purpose: an event at the
// very end of its clip, a clip of length 0, and events written out of time order.
const char* kWindow = R"({
    "name": "Window",
    "parameters": [ {"name": "close", "type": "Trigger"},
                    {"name": "shown", "type": "Bool", "default": true},
                    {"name": "offset", "type": "Float", "default": 0.5} ],
    "defaultState": "open",
    "states": [
        {"name": "open", "length": 1.5, "events": [ {"time": 1.5, "function": "OnFinished"},
                                                    {"time": 0.75, "function": "WaitForPause"} ]},
        {"name": "idle", "length": 2, "loop": true, "speed": 0.5, "cycleOffset": "offset"},
        {"name": "closed", "length": 0}
    ],
    "transitions": [
        {"from": "open", "to": "idle", "exitTime": 1},
        {"from": "Any", "to": "closed", "conditions": [ {"parameter": "close"} ]},
        {"from": "idle", "to": "closed", "conditions": [ {"parameter": "shown", "value": false} ],
         "canTransitionToSelf": true}
    ]
})";

}  // namespace

TEST(AnimatorController, ReadsItsJsonForm) {
    auto controller = AnimatorController::FromText(kWindow, "window.json");
    // Stops the test here, since everything below dereferences the controller.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->name(), "Window");
    ASSERT_EQ(controller->stateCount(), 3);
    // States and parameters are referred to by index, and the Find methods turn a name into that
    // index. Comparing indices keeps the test independent of the numbering.
    EXPECT_EQ(controller->defaultState(), controller->FindState("open"));

    const AnimatorController::State& open = controller->state(controller->FindState("open"));
    // Exact comparison works because 1.5 and 0.5 have exact binary forms.
    EXPECT_EQ(open.clip.length, 1.5f);
    EXPECT_FALSE(open.clip.loop);
    // Events come in time order whatever order they were written in.
    ASSERT_EQ(open.clip.events.size(), 2u);
    // The event at 0.75 was written second but comes first.
    EXPECT_EQ(open.clip.events[0].functionName, "WaitForPause");
    EXPECT_EQ(open.clip.events[1].functionName, "OnFinished");

    int idle = controller->FindState("idle");
    EXPECT_TRUE(controller->state(idle).clip.loop);
    EXPECT_EQ(controller->state(idle).speed, 0.5f);
    // The JSON names the parameter, while the controller hands out its index.
    EXPECT_EQ(controller->CycleOffsetParameter(idle), controller->FindParameter("offset"));

    // Defaults of all parameter types share one float, so a Bool's true reads as 1.
    EXPECT_EQ(controller->parameter(controller->FindParameter("shown")).defaultValue, 1.0f);
    EXPECT_EQ(controller->parameter(controller->FindParameter("offset")).defaultValue, 0.5f);

    // Transitions from "Any" are kept in a list of their own and belong to no single state.
    ASSERT_EQ(controller->AnyStateTransitions().size(), 1u);
    EXPECT_EQ(controller->AnyStateTransitions()[0].to, controller->FindState("closed"));
    auto fromOpen = controller->TransitionsFrom(controller->FindState("open"));
    ASSERT_EQ(fromOpen.size(), 1u);
    // Writing "exitTime" is what turns the exit time on. Its value counts in clip lengths, so 1
    // means the end of the 1.5 second clip, not one second in.
    EXPECT_TRUE(fromOpen[0].hasExitTime);
    EXPECT_EQ(fromOpen[0].exitTime, 1.0f);
    auto fromIdle = controller->TransitionsFrom(idle);
    ASSERT_EQ(fromIdle.size(), 1u);
    ASSERT_EQ(fromIdle[0].conditions.size(), 1u);
    EXPECT_FALSE(fromIdle[0].conditions[0].value);
    // An unknown name gives -1 without an error, so a caller must check before using the index.
    EXPECT_EQ(controller->FindState("nowhere"), -1);
}

TEST(AnimatorController, EveryFaultOfAFileIsReportedWithItsPath) {
    struct Case {
        const char* json;
        const char* fault;
        const char* secondFault = nullptr;  // a second fault of the same file, reported too
    };
    // Indices in a path count from 0, so a repeated name is reported at the second state,
    // states[1]. The misspelled "lenght" gives two faults, an unknown member and a missing length,
    // which shows that checking goes on after the first. The last case is a syntax error, located
    // by line and column counted from 1: in its second line the stray brace is the 12th character.
    // The expected text stops after the position and leaves the parser's wording open.
    const Case cases[] = {
        {R"([])", "(top): expected an object"},
        {R"({"name": "x"})", "states: missing"},
        {R"({"states": []})", "states: a controller needs at least one state"},
        {R"({"states": [ {"name": "a", "lenght": 1} ]})", "states[0].lenght: unknown member",
         "states[0].length: missing"},
        {R"({"states": [ {"name": "a"} ]})", "states[0].length: missing"},
        {R"({"states": [ {"name": "a", "length": "long"} ]})", "states[0].length: expected a number"},
        {R"({"states": [ {"name": "a", "length": -1} ]})", "states[0]: the clip length must be 0 or more"},
        {R"({"states": [ {"name": "a", "length": 1}, {"name": "a", "length": 1} ]})",
         "states[1]: the state name \"a\" is used twice"},
        {R"({"states": [ {"name": "a", "length": 1, "events": [ {"time": 2, "function": "F"} ]} ]})",
         "states[0].events[0]: the event time lies outside its clip"},
        {R"({"states": [ {"name": "a", "length": 1, "loop": 1} ]})",
         "states[0].loop: expected true or false"},
        {R"({"states": [ {"name": "a", "length": 1} ], "defaultState": "b"})",
         "defaultState: no state is named \"b\""},
        {R"({"parameters": [ {"name": "p", "type": "Int"} ], "states": [ {"name": "a", "length": 1} ]})",
         "parameters[0].type: expected Trigger, Bool or Float"},
        {R"({"states": [ {"name": "a", "length": 1} ],
             "transitions": [ {"from": "a", "to": "b", "exitTime": 1} ]})",
         "transitions[0].to: no state is named \"b\""},
        {R"({"states": [ {"name": "a", "length": 1} ],
             "transitions": [ {"from": "a", "to": "a", "conditions": [ {"parameter": "go"} ]} ]})",
         "transitions[0].conditions[0]: no parameter is named \"go\""},
        {R"({"parameters": [ {"name": "f", "type": "Float"} ], "states": [ {"name": "a", "length": 1} ],
             "transitions": [ {"from": "a", "to": "a", "conditions": [ {"parameter": "f"} ]} ]})",
         "transitions[0].conditions[0]: a float parameter cannot be a condition"},
        {R"({"states": [ {"name": "a", "length": 1}, {"name": "b", "length": 1} ],
             "transitions": [ {"from": "a", "to": "b"} ]})",
         "transitions[0]: a transition needs a condition or an exit time"},
        {R"({"states": [ {"name": "a", "length": 1, "cycleOffset": "o"} ]})",
         "states[0]: the cycle offset \"o\" is not a float parameter"},
        {"{\"states\": [\n  {\"name\": }", "line 2, column 12: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case, so that an error logged by an earlier one can't satisfy
        // this check.
        LogCapture log;
        EXPECT_EQ(AnimatorController::FromText(c.json, "bad.json"), nullptr);
        EXPECT_TRUE(log.ContainsError(std::string("bad.json: ") + c.fault));
        if (c.secondFault) {
            EXPECT_TRUE(log.ContainsError(std::string("bad.json: ") + c.secondFault));
        }
    }
}

TEST(AnimatorController, ADescriptionBuiltInCodeIsCheckedTheSameWay) {
    AnimatorController::Description d;
    // One state with a one-second clip that doesn't loop, at normal speed and without a cycle
    // offset.
    d.states = {{"a", {"a", 1, false, {}}, 1, ""}};
    // The exit time makes the transition valid in itself, leaving the unknown target as its only
    // fault.
    d.transitions = {{"a", "missing", {}, true, 1}};
    LogCapture log;
    // `d` is passed without a move because it is used again below. The second argument takes the
    // place of the file name in front of each fault.
    EXPECT_EQ(AnimatorController::Create(d, "scene"), nullptr);
    EXPECT_TRUE(log.ContainsError("scene: transitions[0].to: no state is named \"missing\""));

    // Without the transition the same description is accepted, which shows that nothing else in it
    // was wrong and that transitions are optional.
    d.transitions.clear();
    EXPECT_NE(AnimatorController::Create(d, "scene"), nullptr);
}
