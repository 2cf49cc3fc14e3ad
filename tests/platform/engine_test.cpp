// Contract of the frame: phase order, the tick clock and physics steps, and engine systems.
#include "platform/engine.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/awaitables.h"
#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/engine_system.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"

using namespace Brisvale::Platform;

namespace {

using Lines = std::vector<std::string>;

// Writes each phase it is given, with its name in front, to a log it does not own; without a log
// it stays silent.
class PhaseSystem : public IEngineSystem {
public:
    explicit PhaseSystem(Lines* log = nullptr, std::string name = "system")
        : log(log), name(std::move(name)) {}
    void PreUpdate() override { Note("PreUpdate"); }
    void PhysicsStep(float dt) override { Note("PhysicsStep " + std::to_string(dt)); }
    void Tweens(float dt, float unscaledDt) override {
        Note("Tweens " + std::to_string(dt) + " " + std::to_string(unscaledDt));
    }
    void Animation(float) override { Note("Animation"); }
    void Render() override { Note("Render"); }
    void OnSceneUnloaded() override { Note("OnSceneUnloaded"); }

    Lines* log;
    std::string name;

private:
    void Note(const std::string& phase) {
        if (log) log->push_back(name + " " + phase);
    }
};

// Writes without checking the pointer, so the log must be set before the first frame. OnDestroy
// can write while the engine is torn down, which is why the tests declare the log before the
// engine.
class PhaseComponent : public Component {
public:
    Lines* log = nullptr;

protected:
    void Start() override { log->push_back("Start"); }
    void FixedUpdate() override { log->push_back("FixedUpdate dt " + std::to_string(Time::deltaTime())); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};

// Waits once, then logs its line. The log is held by reference and must outlive the routine; the
// line is taken by value, so it stays valid while the routine is suspended.
template <class Wait>
Routine Waits(Lines& log, std::string line) {
    co_await Wait{};
    log.push_back(line);
}

TEST(EngineFrame, RunsItsPhasesInTheDocumentedOrder) {
    Lines log;
    Engine engine;
    PhaseSystem system(&log);
    engine.AddSystem(&system);
    GameObject* object = GameObject::Create("object");
    auto* component = object->AddComponent<PhaseComponent>();
    component->log = &log;
    // The routines are started in the reverse of the order they resume in, so the result shows
    // that the phase decides and not the order of starting.
    component->StartCoroutine(Waits<WaitForEndOfFrame>(log, "end-of-frame routine"));
    component->StartCoroutine(Waits<NextFrame>(log, "frame routine"));
    component->StartCoroutine(Waits<WaitForFixedUpdate>(log, "fixed routine"));
    // The delay is shorter than the frame, so the object goes at the end of this very frame and
    // OnDestroy closes the log.
    Object::Destroy(object, 0.001f);

    // 0.02 s of frame time owes exactly one physics step.
    engine.Frame(60'000);
    // The physics step runs, but there is no FixedUpdate line, since the component has not had its
    // Start when the step comes.
    EXPECT_EQ(log, (Lines{"system PreUpdate", "system PhysicsStep 0.020000", "fixed routine", "Start",
                          "Update", "frame routine", "system Tweens 0.020000 0.020000", "system Animation",
                          "LateUpdate", "system Render", "end-of-frame routine", "OnDestroy"}));
}

// Both frames owe one step of 60,000 ticks. The component misses the first, which comes before its
// Start, and takes the second.
TEST(EngineFrame, FixedUpdateWaitsForStartAndSeesTheFixedStep) {
    Lines log;
    Engine engine;
    GameObject::Create("object")->AddComponent<PhaseComponent>()->log = &log;
    engine.Frame(60'000);
    engine.Frame(60'000);
    EXPECT_EQ(log,
              (Lines{"Start", "Update", "LateUpdate", "FixedUpdate dt 0.020000", "Update", "LateUpdate"}));
}

TEST(EngineClock, OneSecondOfHeadlessFramesIsSixtyFramesAndFiftySteps) {
    HeadlessDriver driver;
    Lines log;
    PhaseSystem steps(&log, "s");
    driver.engine().AddSystem(&steps);
    driver.RunFrames(60);
    // Sixty frames of 50,000 ticks make 3,000,000, which is 50 steps of 60,000.
    EXPECT_EQ(std::count(log.begin(), log.end(), "s PhysicsStep 0.020000"), 50);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_EQ(driver.engine().clock().scaledTicks(), Clock::TicksPerSecond);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// At a scale of 1/3 a frame is worth 16,666.67 ticks. Dropping the fraction each time would lose
// about 4,000 ticks over 6,000 frames, while the test allows one.
TEST(EngineClock, ScaledTimeCarriesFractionsAndNeverDrifts) {
    for (float scale : {0.5f, 1.0f / 3, 0.7f, 1.25f}) {
        HeadlessDriver driver;
        Time::SetTimeScale(scale);
        driver.RunFrames(6000);
        const double exact = 6000.0 * 50'000 * double(scale);
        EXPECT_NEAR(double(driver.engine().clock().scaledTicks()), exact, 1.0) << "scale " << scale;
        EXPECT_EQ(driver.engine().clock().unscaledTicks(), 6000 * 50'000);
        // The physics clock must have taken exactly the whole steps that fit in the scaled time.
        EXPECT_EQ(driver.engine().clock().fixedTicks() / Clock::FixedStepTicks,
                  driver.engine().clock().scaledTicks() / Clock::FixedStepTicks)
            << "scale " << scale;
    }
}

TEST(EngineClock, ALongFrameIsCappedAndOwesABoundedNumberOfSteps) {
    Lines log;
    Engine engine;
    PhaseSystem steps(&log, "s");
    engine.AddSystem(&steps);
    engine.Frame(10 * Clock::TicksPerSecond);
    EXPECT_EQ(std::count(log.begin(), log.end(), "s PhysicsStep 0.020000"), Clock::MaxStepsPerFrame);
    // Game time gets only the capped part of the ten seconds; unscaled time gets them all.
    EXPECT_EQ(engine.clock().scaledTicks(), Clock::MaxFrameTicks);
    EXPECT_EQ(engine.clock().unscaledTicks(), 10 * Clock::TicksPerSecond);

    log.clear();
    // The steps beyond the cap are dropped, not carried over, so an ordinary frame afterwards owes
    // one at most.
    engine.Frame(Clock::HeadlessFrameTicks);
    EXPECT_LE(std::count(log.begin(), log.end(), "s PhysicsStep 0.020000"), 1);
}

TEST(EngineClock, BadFrameTimesAndTimeScalesAreRefused) {
    Engine engine;
    LogCapture capture;
    // The negative time counts as zero, but the frame itself still runs and is counted.
    engine.Frame(-5);
    EXPECT_EQ(engine.clock().unscaledTicks(), 0);
    EXPECT_EQ(Time::frameCount(), 1);
    for (float bad : {-1.0f, 101.0f, std::numeric_limits<float>::quiet_NaN()}) Time::SetTimeScale(bad);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // One line for the bad frame and one for each of the three refused scales.
    EXPECT_EQ(capture.Lines().size(), 4u);
    EXPECT_TRUE(capture.ContainsError("Frame with negative time"));
    EXPECT_TRUE(capture.ContainsError("Time scale -1.0"));
    EXPECT_TRUE(capture.ContainsError("Time scale 101.0"));
    EXPECT_TRUE(capture.ContainsError("Time scale nan refused"));
}

TEST(EngineClock, SecondsBecomeWholeTicks) {
    struct Case {
        double seconds;
        int64_t ticks;
    };
    // 0.02 and 1.0 / 60 have no exact binary form, yet must not come out a tick short. Negative
    // times and NaN become 0.
    for (Case c : {Case{1, 3'000'000}, Case{0.02, 60'000}, Case{1.0 / 60, 50'000}, Case{0, 0}, Case{-2, 0},
                   Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(Clock::SecondsToTicks(c.seconds), c.ticks) << c.seconds;
    // Infinity becomes a very large count and must not overflow to a negative one.
    EXPECT_GT(Clock::SecondsToTicks(std::numeric_limits<double>::infinity()), int64_t(1) << 60);
}

TEST(EngineClock, WithoutAnEngineTheClockReadsZero) {
    // The rest means nothing while an engine is current, so the test stops here if an earlier one
    // left its engine behind.
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(EngineSystems, RunInRegistrationOrderAndMayLeaveDuringAPhase) {
    Lines log;
    Engine engine;
    PhaseSystem first(&log, "first");
    PhaseSystem second(&log, "second");
    engine.AddSystem(&first);
    engine.AddSystem(&second);
    // Adding a system again has no effect: first is later removed with one call, and after its
    // return it logs each phase once.
    engine.AddSystem(&first);

    struct Remover : IEngineSystem {
        Engine* engine = nullptr;
        IEngineSystem* victim = nullptr;
        void PreUpdate() override { engine->RemoveSystem(victim); }
    } remover;
    remover.engine = &engine;
    remover.victim = &second;
    engine.RemoveSystem(&first);
    engine.AddSystem(&remover);
    engine.AddSystem(&first);

    engine.Frame(0);
    // The order is now second, remover, first. Second has had its PreUpdate when it is removed and
    // gets no later phase; first, behind the remover, is not skipped. A frame of zero ticks owes
    // no physics step.
    EXPECT_EQ(log, (Lines{"second PreUpdate", "first PreUpdate", "first Tweens 0.000000 0.000000",
                          "first Animation", "first Render"}));
}

TEST(EngineSystems, ASystemDestroyedFirstLeavesItsEngine) {
    Engine engine;
    {
        PhaseSystem shortLived;
        engine.AddSystem(&shortLived);
        EXPECT_EQ(engine.GetSystem<PhaseSystem>(), &shortLived);
    }
    EXPECT_EQ(engine.GetSystem<PhaseSystem>(), nullptr);
    // The frame would reach the dead system if its destructor had not taken it off the engine's
    // list.
    engine.Frame(Clock::HeadlessFrameTicks);
}

TEST(EngineSystems, AnEngineDestroyedFirstForgetsItsSystems) {
    PhaseSystem outlives;
    {
        Engine engine;
        engine.AddSystem(&outlives);
    }
    // The first engine must have let go of the system when it went, or the system could not join a
    // second one or would later reach for an engine that is gone.
    Engine next;
    next.AddSystem(&outlives);
    EXPECT_EQ(next.GetSystem<PhaseSystem>(), &outlives);
}

TEST(EngineSystems, GetOrAddSystemMakesOnePerEngine) {
    struct Counter : IEngineSystem {
        int frames = 0;
        void PreUpdate() override { ++frames; }
    };
    Engine engine;
    Counter& counter = engine.GetOrAddSystem<Counter>();
    EXPECT_EQ(&engine.GetOrAddSystem<Counter>(), &counter);
    // The lookup goes by type and accepts a base class, so asking for the interface finds the
    // counter as well.
    EXPECT_EQ(engine.GetSystem<IEngineSystem>(), &counter);
    engine.Frame(0);
    engine.Frame(0);
    EXPECT_EQ(counter.frames, 2);
}

TEST(EngineSystems, AnExceptionInAPhaseIsLoggedAndTheFrameGoesOn) {
    struct Thrower : IEngineSystem {
        void Render() override { throw std::runtime_error("no atlas"); }
    } thrower;
    Lines log;
    PhaseSystem after(&log, "after");
    Engine engine;
    // The thrower is registered first, so the last log line shows that its exception did not keep
    // the next system from its turn in the same phase.
    engine.AddSystem(&thrower);
    engine.AddSystem(&after);
    LogCapture capture;
    engine.Frame(0);
    EXPECT_TRUE(capture.ContainsError("no atlas"));
    EXPECT_EQ(log.back(), "after Render");
}

// The inner call only logs an error; it neither runs phases nor counts as a frame, so the count
// stays at 1.
TEST(EngineFrame, AFrameInsideAFrameIsRefused) {
    struct Nester : IEngineSystem {
        Engine* engine = nullptr;
        void PreUpdate() override { engine->Frame(1); }
    } nester;
    Engine engine;
    nester.engine = &engine;
    engine.AddSystem(&nester);
    LogCapture capture;
    engine.Frame(0);
    EXPECT_TRUE(capture.ContainsError("inside a frame"));
    EXPECT_EQ(engine.clock().frameCount(), 1u);
}

TEST(EngineFrame, TheLastEngineConstructedIsCurrentUntilItGoes) {
    Engine first;
    EXPECT_EQ(&Engine::Current(), &first);
    {
        Engine second;
        EXPECT_EQ(&Engine::Current(), &second);
    }
    // When the current engine goes, nothing takes its place: the earlier one does not come back
    // until it is made current by hand.
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
    first.MakeCurrent();
    {
        Engine third;
        first.MakeCurrent();
    }
    // The third engine was no longer current when it went, so it left first in place.
    EXPECT_EQ(Engine::CurrentOrNull(), &first);
}

}  // namespace
