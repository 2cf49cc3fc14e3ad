// Animators on the engine clock: triggers, flags, exit times, events per pass, speed, restarts, bad names.
#include "platform/animator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation_event_receiver.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"

using namespace Brisvale::Platform;

namespace {

using Controller = AnimatorController;

// A piece's controller: looping idle, a bonus appearance that returns to idle when its clip ends, the
// destroy animation from any state, and a package idle behind a flag.
std::shared_ptr<const Controller> PieceController() {
    Controller::Description d;
    d.name = "Piece";
    d.parameters = {{"destroy", Controller::ParameterType::Trigger},
                    {"bonus_appear", Controller::ParameterType::Trigger},
                    {"package_idle", Controller::ParameterType::Bool},
                    {"ingredient_offset", Controller::ParameterType::Float}};
    d.states = {
        {"idle", {"idle", 1, true, {{0.5f, "IdleHalf"}, {0, "IdleStart"}}}, 1, ""},
        {"appear", {"appear", 0.3f, false, {{0.3f, "Appeared"}}}, 1, ""},
        {"destroy", {"destroy", 0.5f, false, {{0.1f, "Hit"}, {0.5f, "OnFinished"}}}, 1, ""},
        {"package", {"package", 2, true, {}}, 1, "ingredient_offset"},
        {"slow", {"slow", 1, false, {}}, 0.5f, ""},
    };
    d.transitions = {
        {std::string(Controller::kAnyState), "destroy", {{"destroy"}}},
        {std::string(Controller::kAnyState), "appear", {{"bonus_appear"}}},
        {"appear", "idle", {}, true, 1},
        {"idle", "package", {{"package_idle", true}}},
        {"package", "idle", {{"package_idle", false}}},
        {"slow", "idle", {}, true, 1},
    };
    d.defaultState = "idle";
    auto controller = Controller::Create(std::move(d), "piece controller");
    EXPECT_NE(controller, nullptr);
    return controller;
}

// Records every event with the frame it came in; can stop the animator at a named event.
class EventLog : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> events;
    std::string holdAt;

    bool OnAnimationEvent(std::string_view name) override {
        if (name == "Unhandled") return false;
        events.push_back(std::string(name) + "@" + std::to_string(Time::frameCount()));
        if (name == holdAt) GetComponent<Animator>()->SetSpeed(0);
        return true;
    }
};

class AnimatorTest : public testing::Test {
protected:
    HeadlessDriver driver;
    GameObject* piece = GameObject::Create("piece");
    Animator* animator = piece->AddComponent<Animator>();
    EventLog* log = piece->AddComponent<EventLog>();

    AnimatorTest() { animator->SetController(PieceController()); }

    static std::string At(const char* name, int frame) {
        return std::string(name) + "@" + std::to_string(frame);
    }
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_EQ(animator->GetCurrentState(), "idle");
    EXPECT_FALSE(animator->GetBool("package_idle"));
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
}

TEST_F(AnimatorTest, ATriggerMovesTheStateOnceAndIsConsumed) {
    driver.RunFrames(6);
    animator->SetTrigger("destroy");
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("destroy"));
    EXPECT_NEAR(animator->GetCurrentStateInfo().time, 1.0f / 60, 1e-5f);
    driver.RunFrames(6);
    // Consumed: the destroy clip was not restarted.
    EXPECT_NEAR(animator->GetCurrentStateInfo().time, 7.0f / 60, 1e-5f);

    // From any state, but not into itself, and a reset trigger does nothing.
    animator->SetTrigger("bonus_appear");
    animator->ResetTrigger("bonus_appear");
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("destroy"));
}

TEST_F(AnimatorTest, BoolFlagsMoveTheStateBothWays) {
    animator->SetBool("package_idle", true);
    EXPECT_TRUE(animator->GetBool("package_idle"));
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("package"));
    driver.RunFrames(10);
    EXPECT_TRUE(animator->IsInState("package"));
    animator->SetBool("package_idle", false);
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, AnExitTimeTransitionLeavesAtTheClipsEndAndCarriesTheRestOver) {
    animator->Play("appear");
    driver.RunFrames(17);
    EXPECT_TRUE(animator->IsInState("appear"));
    driver.RunFrame();  // 18 frames = 0.3 s
    EXPECT_TRUE(animator->IsInState("idle"));
    driver.RunFrames(2);
    EXPECT_NEAR(animator->GetCurrentStateInfo().time, 2.0f / 60, 1e-4f);
    EXPECT_EQ(log->events, (std::vector<std::string>{At("Appeared", 18), At("IdleStart", 18)}));
}

TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirTimesInOrder) {
    driver.RunSeconds(2.5f);
    // Authored out of order; the clip plays them by time. The end of one pass is the start of the next.
    const std::vector<std::string> expected = {At("IdleStart", 1), At("IdleHalf", 30),   At("IdleStart", 60),
                                               At("IdleHalf", 90), At("IdleStart", 120), At("IdleHalf", 150)};
    EXPECT_EQ(log->events, expected);
}

TEST_F(AnimatorTest, EventsPassedInOneLongFrameStillFireInOrder) {
    animator->SetTrigger("destroy");
    // A long hitch (a third of a second, the most a frame advances) at double speed.
    animator->SetSpeed(2);
    driver.engine().Frame(Clock::MaxFrameTicks);
    EXPECT_EQ(log->events, (std::vector<std::string>{At("Hit", 1), At("OnFinished", 1)}));
    driver.RunSeconds(1);
    EXPECT_EQ(log->events.size(), 2u);
    EXPECT_GT(animator->normalizedTime(), 1);
}

TEST_F(AnimatorTest, SpeedScalesTheClockAndZeroHoldsTheClip) {
    animator->SetSpeed(2);
    animator->Play("appear");
    driver.RunFrames(9);  // 0.15 s at double speed
    EXPECT_TRUE(animator->IsInState("idle"));

    // A state authored at half speed takes twice its length.
    animator->SetSpeed(1);
    animator->Play("slow");
    driver.RunSeconds(1.95f);
    EXPECT_TRUE(animator->IsInState("slow"));
    driver.RunSeconds(0.05f);
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, AHoldPointStopsTheClipUntilTheSpeedComesBack) {
    // The pause menu: the event at the hold point sets the speed to 0; a button sets it back to 1.
    log->holdAt = "Hit";
    animator->SetTrigger("destroy");
    driver.RunSeconds(2);
    EXPECT_NEAR(animator->GetCurrentStateInfo().time, 0.1f, 1e-5f);
    EXPECT_EQ(log->events, (std::vector<std::string>{At("Hit", 6)}));
    animator->SetSpeed(1);
    const int resumed = Time::frameCount();
    driver.RunSeconds(0.5f);
    EXPECT_EQ(log->events.back(), At("OnFinished", resumed + 24));
}

TEST_F(AnimatorTest, PlayJumpsIntoAStateAndSkipsTheEventsBeforeThatPoint) {
    animator->Play("destroy", 0.5f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().time, 0.25f, 1e-6f);
    driver.RunSeconds(0.5f);
    EXPECT_EQ(log->events, (std::vector<std::string>{At("OnFinished", 15)}));
}

TEST_F(AnimatorTest, ACycleOffsetParameterPlacesTheStart) {
    animator->SetFloat("ingredient_offset", 0.25f);
    EXPECT_EQ(animator->GetFloat("ingredient_offset"), 0.25f);
    animator->SetBool("package_idle", true);
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("package"));
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.25f + 1.0f / 120, 1e-4f);
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateAndParameters) {
    animator->SetBool("package_idle", true);
    animator->SetTrigger("destroy");
    driver.RunFrames(3);
    animator->Rebind();
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_FALSE(animator->GetBool("package_idle"));
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, ADisabledAnimatorOrAnInactiveObjectStandsStill) {
    animator->keepStateOnDisable = true;
    animator->SetEnabled(false);
    driver.RunSeconds(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().time, 0);
    animator->SetEnabled(true);
    piece->SetActive(false);
    driver.RunSeconds(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().time, 0);
    piece->SetActive(true);
    driver.RunFrames(6);
    EXPECT_NEAR(animator->GetCurrentStateInfo().time, 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, ShownAgainItStartsOverUnlessItKeepsItsState) {
    // A window shown a second time plays its clip, and raises its end event, again.
    animator->Play("destroy");
    animator->SetBool("package_idle", true);
    driver.RunSeconds(1);
    EXPECT_EQ(log->events.back(), At("OnFinished", 30));
    piece->SetActive(false);
    driver.RunFrame();
    piece->SetActive(true);
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_FALSE(animator->GetBool("package_idle"));
    EXPECT_EQ(animator->GetCurrentStateInfo().time, 0);

    animator->keepStateOnDisable = true;
    animator->Play("destroy", 0.5f);
    piece->SetActive(false);
    piece->SetActive(true);
    EXPECT_TRUE(animator->IsInState("destroy"));
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, TheAnimatorRunsOnScaledTime) {
    Time::SetTimeScale(0.5f);
    animator->Play("appear");
    driver.RunFrames(35);
    EXPECT_TRUE(animator->IsInState("appear"));
    driver.RunFrame();
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorTest, UnknownNamesAndUnhandledEventsWarnOnce) {
    LogCapture capture;
    animator->SetTrigger("explode");
    animator->SetTrigger("explode");
    animator->SetBool("destroy", true);
    animator->Play("nowhere");
    EXPECT_FALSE(animator->GetBool("nothing"));

    Controller::Description d;
    d.states = {{"loop", {"loop", 0.1f, true, {{0.05f, "Unhandled"}}}, 1, ""}};
    animator->SetController(Controller::Create(std::move(d), "test"));
    driver.RunSeconds(1);

    int warnings = 0;
    for (const LogLine& line : capture.Lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 5);
    EXPECT_TRUE(capture.Contains("no parameter \"explode\""));
    EXPECT_TRUE(capture.Contains("\"destroy\" is a trigger, not a bool"));
    EXPECT_TRUE(capture.Contains("no state \"nowhere\""));
    EXPECT_TRUE(capture.Contains("no component handles the animation event \"Unhandled\""));
}

namespace {

// Jumps elsewhere from inside an event, as a handler that restarts a window's clip does.
class Redirect : public Component, public AnimationEventReceiver {
public:
    int hits = 0;
    bool OnAnimationEvent(std::string_view name) override {
        if (name != "Hit") return false;
        ++hits;
        GetComponent<Animator>()->Play("idle", 0.75f);
        return true;
    }
};

}  // namespace

TEST_F(AnimatorTest, AnEventHandlerThatChangesTheStateEndsTheOldClipsEvents) {
    auto* redirect = piece->AddComponent<Redirect>();
    animator->SetTrigger("destroy");
    animator->SetSpeed(2);
    driver.engine().Frame(Clock::MaxFrameTicks);
    EXPECT_EQ(redirect->hits, 1);
    EXPECT_TRUE(animator->IsInState("idle"));
    // OnFinished of the destroy clip never came.
    for (const std::string& e : log->events) EXPECT_EQ(e.find("OnFinished"), std::string::npos) << e;
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsANoOp) {
    GameObject* bare = GameObject::Create("bare");
    auto* empty = bare->AddComponent<Animator>();
    LogCapture capture;
    empty->SetTrigger("destroy");
    driver.RunFrame();
    EXPECT_EQ(empty->GetCurrentState(), "");
    EXPECT_FALSE(empty->IsInState(""));
    EXPECT_TRUE(capture.Contains("no controller"));
}

// An animator with nothing to do but let its clip time run rests out of the Animation phase; the time it
// reads must still be the one every frame would have made, bit for bit.
TEST_F(AnimatorTest, ARestingClipReadsTheTimeOfEveryFrameItRestedThrough) {
    animator->keepStateOnDisable = true;
    animator->SetBool("package_idle", true);  // a looping clip without events or exit times
    double expected = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            driver.RunFrame();
            expected += double(Time::deltaTime()) * animator->speed();
        }
    };
    auto expectTime = [&](const char* when) {
        const Animator::StateInfo info = animator->GetCurrentStateInfo();
        EXPECT_EQ(info.time, float(expected)) << when;
        EXPECT_EQ(info.normalizedTime, float(expected / 2)) << when;
    };
    run(40);
    expectTime("resting");
    run(3);
    animator->SetFloat("ingredient_offset", 0.5f);  // wakes it; no transition follows
    run(20);
    Time::SetTimeScale(0.5f);
    run(25);
    expectTime("slowed");
    animator->SetSpeed(1.5f);
    run(30);
    Time::SetTimeScale(1);
    run(10);
    piece->SetActive(false);
    driver.RunFrames(30);
    piece->SetActive(true);
    run(6);
    EXPECT_TRUE(animator->IsInState("package"));
    expectTime("after a pause");
}

namespace {

// Sets a trigger on another animator from an event, as a window that starts a piece's animation does.
class Relay : public Component, public AnimationEventReceiver {
public:
    Animator* target = nullptr;
    bool OnAnimationEvent(std::string_view name) override {
        if (name == "Hit") target->SetTrigger("bonus_appear");
        return true;
    }
};

}  // namespace

// Woken from another animator's event, a resting animator moves in the same frame when it comes later in
// creation order (it had not been advanced yet) and in the next when it comes earlier.
TEST_F(AnimatorTest, AnAnimatorWokenDuringThePhaseMovesWhenItsTurnComes) {
    struct Case {
        bool wakesALaterOne;
        int framesToMove;
    };
    for (const Case c : {Case{true, 6}, Case{false, 7}}) {
        GameObject* other = GameObject::Create("other");
        auto* otherAnimator = other->AddComponent<Animator>();
        otherAnimator->SetController(PieceController());
        Animator* playing = c.wakesALaterOne ? animator : otherAnimator;
        Animator* woken = c.wakesALaterOne ? otherAnimator : animator;
        auto* relay = playing->gameObject()->AddComponent<Relay>();
        relay->target = woken;
        woken->SetBool("package_idle", true);
        driver.RunFrames(10);
        playing->Play("destroy");  // "Hit" after 6 frames
        driver.RunFrames(c.framesToMove - 1);
        EXPECT_TRUE(woken->IsInState("package")) << c.wakesALaterOne;
        driver.RunFrame();
        EXPECT_TRUE(woken->IsInState("appear")) << c.wakesALaterOne;
        EXPECT_EQ(woken->GetCurrentStateInfo().time, float(double(Time::deltaTime()))) << c.wakesALaterOne;
        Object::Destroy(relay);
        Object::Destroy(other);
        animator->Rebind();
        driver.RunFrame();
    }
}

namespace {

// Takes the controller away in the middle of a clip's events.
class Unbind : public Component, public AnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view name) override {
        if (name == "Hit") GetComponent<Animator>()->SetController(nullptr);
        return true;
    }
};

}  // namespace

TEST_F(AnimatorTest, AnEventHandlerThatTakesTheControllerAwayEndsTheClip) {
    piece->AddComponent<Unbind>();
    animator->SetTrigger("destroy");
    animator->SetSpeed(2);
    // Both events of the destroy clip fall in this frame; the animator held the controller's last owner.
    driver.engine().Frame(Clock::MaxFrameTicks);
    EXPECT_EQ(log->events, (std::vector<std::string>{At("Hit", 1)}));
    EXPECT_EQ(animator->GetCurrentState(), "");
    driver.RunFrames(3);
    EXPECT_EQ(log->events.size(), 1u);
}
