// Contract of routines: ownership and ending, every awaitable, child routines, start order, failures.
#include "platform/routine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/awaitables.h"
#include "platform/component.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"
#include "platform/wait_condition.h"

using namespace Brisvale::Platform;

namespace {

using Lines = std::vector<std::string>;

// Counts live instances, to see a routine's locals destroyed.
struct Sentinel {
    explicit Sentinel(int& alive) : alive(alive) { ++alive; }
    ~Sentinel() { --alive; }
    int& alive;
};

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    // The driver is declared ahead of object and host, so it is already built when these
    // initializers create them.
    RoutineTest() : object(GameObject::Create("host")), host(object->AddComponent<Host>()) {}

    // Frames run until `done` holds; -1 when it never does within `limit`.
    template <class Done>
    int FramesUntil(Done done, int limit = 1000) {
        // The condition is tested before each frame, so the result is the number of frames run
        // since the call, and 0 when it already holds.
        for (int frames = 0; frames <= limit; ++frames) {
            if (done()) return frames;
            driver.RunFrame();
        }
        return -1;
    }

    HeadlessDriver driver;
    GameObject* object;
    Host* host;
    Lines log;
    int alive = 0;
};

// The name is taken by value and so lives in the routine's own frame; a reference to the caller's
// temporary would dangle after the first suspension. The loop has no exit, so only a stop from
// outside ends it, and the sentinel then brings alive back down.
Routine Ticker(Lines& log, std::string name, int& alive) {
    Sentinel sentinel(alive);
    for (int i = 0;; ++i) {
        log.push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
}

Routine Finite(bool& finished, WaitForSeconds wait) {
    co_await wait;
    finished = true;
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstSuspensionThenOncePerFrame) {
    RoutineHandle handle = host->StartCoroutine(Ticker(log, "t", alive));
    // The first line is written inside StartCoroutine, before any frame has run. Two frames then
    // add t1 and t2.
    EXPECT_EQ(log, (Lines{"t0"}));
    EXPECT_TRUE(handle.IsRunning());
    driver.RunFrames(2);
    EXPECT_EQ(log, (Lines{"t0", "t1", "t2"}));
    EXPECT_EQ(alive, 1);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesAtOnce) {
    GameObject* child = GameObject::Create("child", object);
    Host* childHost = child->AddComponent<Host>();
    RoutineHandle own = host->StartCoroutine(Ticker(log, "own", alive));
    RoutineHandle below = childHost->StartCoroutine(Ticker(log, "below", alive));
    // A disabled component keeps its routine, as the count of 2 shows, yet deactivating the parent
    // object must still reach it.
    childHost->SetEnabled(false);
    ASSERT_EQ(alive, 2);

    object->SetActive(false);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(own.IsRunning());
    EXPECT_FALSE(below.IsRunning());

    // Activating again does not revive ended routines: two more frames add no lines.
    object->SetActive(true);
    driver.RunFrames(2);
    EXPECT_EQ(log, (Lines{"own0", "below0"}));
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
    host->StartCoroutine(Ticker(log, "t", alive));
    host->SetEnabled(false);
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"t0", "t1"}));
}

TEST_F(RoutineTest, DestroyingTheComponentOrItsObjectEndsItsRoutinesAtOnce) {
    // Two components on one object tell the two cases apart: destroying host takes alive from 2 to
    // 1, and destroying the object takes it to 0. No frame runs in between, so the ending can't be
    // waiting for one.
    Host* other = object->AddComponent<Host>();
    host->StartCoroutine(Ticker(log, "a", alive));
    other->StartCoroutine(Ticker(log, "b", alive));

    Object::Destroy(host);
    EXPECT_EQ(alive, 1);
    Object::Destroy(object);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(driver.engine().routines().runningCount(), 0u);
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"a0", "b0"}));
}

Routine Deactivator(GameObject* self, Lines& log, int& alive) {
    Sentinel sentinel(alive);
    // Ends a routine that is in the middle of running. Its frame can't be destroyed under the
    // executing code, so the body carries on to the co_await and is destroyed there.
    self->SetActive(false);
    log.push_back("went on to the next suspension");
    co_await NextFrame{};
    log.push_back("never");
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextSuspension) {
    RoutineHandle handle = host->StartCoroutine(Deactivator(object, log, alive));
    // Start, deactivation and ending have all happened within the StartCoroutine call.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
    object->SetActive(true);
    driver.RunFrames(2);
    EXPECT_EQ(log, (Lines{"went on to the next suspension"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    object->SetActive(false);
    LogCapture capture;
    RoutineHandle handle = host->StartCoroutine(Ticker(log, "t", alive));
    EXPECT_FALSE(handle.IsRunning());
    // An empty log shows that the body did not begin: calling Ticker only creates the routine, and
    // StartCoroutine is what runs it.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.ContainsError("'host' is inactive"));
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutineStopAllEndsEvery) {
    RoutineHandle a = host->StartCoroutine(Ticker(log, "a", alive));
    RoutineHandle b = host->StartCoroutine(Ticker(log, "b", alive));
    RoutineHandle c = host->StartCoroutine(Ticker(log, "c", alive));
    host->StopCoroutine(b);
    EXPECT_EQ(alive, 2);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());

    Host* stranger = object->AddComponent<Host>();
    LogCapture capture;
    // Only the component that started a routine may stop it, even when both sit on the same
    // object. The call is reported and the routine keeps running.
    stranger->StopCoroutine(a);
    EXPECT_TRUE(a.IsRunning());
    EXPECT_TRUE(capture.Contains("another component started"));

    host->StopAllCoroutines();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(c.IsRunning());
}

// Starts a ticker on its host when destroyed, as a routine's local whose end starts another routine.
struct StartsOnEnd {
    Host* host;
    Lines& log;
    int& alive;
    // Runs while the routine's frame is being destroyed, so a new routine is added to the owner in
    // the middle of its own StopAllCoroutines.
    ~StartsOnEnd() { host->StartCoroutine(Ticker(log, "late", alive)); }
};

Routine StartsAnotherWhenStopped(Host* host, Lines& log, int& alive) {
    StartsOnEnd onEnd{host, log, alive};
    for (;;) co_await NextFrame{};
}

Routine StopsItsOwnersRoutines(Host* host, Lines& log) {
    co_await NextFrame{};
    // The caller is among the routines being stopped. It goes on until its next co_await, so the
    // line after this call is still logged and the last one is not.
    host->StopAllCoroutines();
    log.push_back("stopper goes on");
    co_await NextFrame{};
    log.push_back("never");
}

// Routines of two components are interleaved, so a stop that went by position instead of owner
// would show. In the first frame a and s tick, then the stopper ends a, the starter and b. The
// starter's end begins the late ticker, which has to go too, while t still ticks afterwards.
TEST_F(RoutineTest, StopAllFromAnOwnRoutineEndsEveryOneOfTheOwnersAndNoOtherOnes) {
    Host* stranger = object->AddComponent<Host>();
    int strangers = 0;
    host->StartCoroutine(Ticker(log, "a", alive));
    stranger->StartCoroutine(Ticker(log, "s", strangers));
    host->StartCoroutine(StopsItsOwnersRoutines(host, log));
    host->StartCoroutine(StartsAnotherWhenStopped(host, log, alive));
    stranger->StartCoroutine(Ticker(log, "t", strangers));
    host->StartCoroutine(Ticker(log, "b", alive));
    // Only a and b count here, because the starter holds no sentinel and passes alive on to the
    // late ticker.
    EXPECT_EQ(alive, 2);

    driver.RunFrame();
    // The routine started while the others ended is the owner's too, and ends with them.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(strangers, 2);
    EXPECT_NE(std::find(log.begin(), log.end(), "stopper goes on"), log.end());
    log.clear();
    driver.RunFrame();
    // Both strangers ticked once in the stopping frame as well, so their numbers now stand at 2
    // without a gap.
    EXPECT_EQ(log, (Lines{"s2", "t2"}));
}

TEST_F(RoutineTest, ARoutineThatEndsBeforeSuspendingIsNotRunning) {
    bool finished = false;
    // The flag is a parameter because parameters are kept in the coroutine's frame, whereas
    // captures stay in the lambda object, which has to outlive the routine.
    auto immediate = [](bool& done) -> Routine {
        done = true;
        co_return;
    };
    EXPECT_FALSE(host->StartCoroutine(immediate(finished)).IsRunning());
    EXPECT_TRUE(finished);
}

struct ScaleCase {
    float timeScale;
    int frames;
};

TEST_F(RoutineTest, WaitForSecondsFollowsTheTimeScale) {
    // One second takes 60 frames at scale 1, so the expected count is 60 divided by the scale: 60
    // / 0.5 = 120 and 60 / 0.25 = 240.
    for (ScaleCase c : {ScaleCase{1, 60}, ScaleCase{0.5f, 120}, ScaleCase{2, 30}, ScaleCase{0.25f, 240}}) {
        Time::SetTimeScale(c.timeScale);
        bool finished = false;
        host->StartCoroutine(Finite(finished, WaitForSeconds(1)));
        EXPECT_EQ(FramesUntil([&] { return finished; }), c.frames) << "time scale " << c.timeScale;
    }
}

Routine Realtime(bool& finished) {
    co_await WaitForSecondsRealtime(1);
    finished = true;
}

TEST_F(RoutineTest, WaitForSecondsRealtimeIgnoresTheTimeScale) {
    // Scale 0 stops the scaled clock altogether, and the wait must still last 60 frames.
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        Time::SetTimeScale(scale);
        bool finished = false;
        host->StartCoroutine(Realtime(finished));
        EXPECT_EQ(FramesUntil([&] { return finished; }), 60) << "time scale " << scale;
    }
}

TEST_F(RoutineTest, ZeroSecondsResumesInTheNextFrameAndAPausedClockNever) {
    bool finished = false;
    host->StartCoroutine(Finite(finished, WaitForSeconds(0)));
    // A wait of zero still suspends: the routine goes on in the following frame, not within
    // StartCoroutine.
    EXPECT_EQ(FramesUntil([&] { return finished; }), 1);

    Time::SetTimeScale(0);
    finished = false;
    host->StartCoroutine(Finite(finished, WaitForSeconds(0.1f)));
    // With the clock stopped even a tenth of a second doesn't pass in 600 frames, so FramesUntil
    // gives up with -1.
    EXPECT_EQ(FramesUntil([&] { return finished; }, 600), -1);
}

Routine Child(Lines& log, int& alive) {
    Sentinel sentinel(alive);
    log.push_back("child starts");
    co_await NextFrame{};
    log.push_back("child ends in frame " + std::to_string(Time::frameCount()));
}

Routine Parent(Lines& log, int& alive) {
    Sentinel sentinel(alive);
    log.push_back("parent starts");
    // Awaiting a routine runs it as part of this one, without a StartCoroutine of its own. The
    // child begins at once, and its frame lives until the parent resumes.
    co_await Child(log, alive);
    log.push_back("parent resumes in frame " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("parent ends");
}

Routine Logger(Lines& log, std::string line) {
    for (;;) {
        co_await NextFrame{};
        log.push_back(line);
    }
}

// The logger is started second, yet its first line must come after both the child's last line and
// the parent's next one. The parent therefore takes its turn in the child's place and doesn't wait
// for another frame.
TEST_F(RoutineTest, AChildRunsInlineAndItsParentResumesTheSameFrameBeforeOtherRoutines) {
    host->StartCoroutine(Parent(log, alive));
    host->StartCoroutine(Logger(log, "later routine"));
    EXPECT_EQ(log, (Lines{"parent starts", "child starts"}));
    EXPECT_EQ(alive, 2);
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"parent starts", "child starts", "child ends in frame 1",
                          "parent resumes in frame 1", "later routine"}));
    // One sentinel is left, the parent's, which is now waiting for its own next frame.
    EXPECT_EQ(alive, 1);
}

TEST_F(RoutineTest, StoppingAParentDestroysTheChildsLocalsToo) {
    RoutineHandle handle = host->StartCoroutine(Parent(log, alive));
    ASSERT_EQ(alive, 2);
    // The handle stands for the parent alone, but the child it is waiting for has to be destroyed
    // with it, which takes alive from 2 to 0.
    host->StopCoroutine(handle);
    EXPECT_EQ(alive, 0);
}

Routine Thrower(int& alive) {
    Sentinel sentinel(alive);
    co_await NextFrame{};
    throw std::runtime_error("broken board");
}

Routine ParentOfThrower(Lines& log, int& alive) {
    Sentinel sentinel(alive);
    // The child's exception ends this routine at the co_await, as nothing here catches it. The
    // line below is not reached and the sentinels of both routines are destroyed.
    co_await Thrower(alive);
    log.push_back("never after a failed child");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture capture;
    RoutineHandle failing = host->StartCoroutine(ParentOfThrower(log, alive));
    host->StartCoroutine(Logger(log, "other"));
    driver.RunFrames(2);
    EXPECT_TRUE(capture.ContainsError("Routine of 'host' ended by broken board"));
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(alive, 0);
    // The logger runs after the failing routine in frame 1 and again in frame 2, so the exception
    // did not cut the frame short.
    EXPECT_EQ(log, (Lines{"other", "other"}));
}

// Each routine waits for something else, and the third belongs to another component. All are due
// in the same frame, so grouping them by kind of wait or by component would change the order of
// the lines.
TEST_F(RoutineTest, RoutinesResumeInStartOrderWhateverTheyWaitFor) {
    auto seconds = [](Lines& log, std::string name) -> Routine {
        co_await WaitForSeconds(0);
        log.push_back(name);
    };
    auto until = [](Lines& log, std::string name) -> Routine {
        co_await WaitUntil([] { return true; });
        log.push_back(name);
    };
    auto frame = [](Lines& log, std::string name) -> Routine {
        co_await NextFrame{};
        log.push_back(name);
    };
    host->StartCoroutine(frame(log, "1 frame"));
    host->StartCoroutine(seconds(log, "2 seconds"));
    object->AddComponent<Host>()->StartCoroutine(until(log, "3 until"));
    host->StartCoroutine(frame(log, "4 frame"));
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"1 frame", "2 seconds", "3 until", "4 frame"}));
}

Routine Until(int& tests, bool& open, bool& passed) {
    co_await WaitUntil([&] {
        ++tests;
        return open;
    });
    passed = true;
}

Routine While(int& tests, bool& closed, bool& passed) {
    co_await WaitWhile([&] {
        ++tests;
        return closed;
    });
    passed = true;
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileTestOncePerFrameFromTheNextFrame) {
    int untilTests = 0, whileTests = 0;
    bool open = false, closed = true, untilPassed = false, whilePassed = false;
    host->StartCoroutine(Until(untilTests, open, untilPassed));
    host->StartCoroutine(While(whileTests, closed, whilePassed));
    // Starting the routines doesn't call the conditions. The first test comes with the first
    // frame, so three frames make three tests.
    EXPECT_EQ(untilTests + whileTests, 0);
    driver.RunFrames(3);
    EXPECT_EQ(untilTests, 3);
    EXPECT_EQ(whileTests, 3);
    open = true;
    closed = false;
    // Changing the flags alone wakes nothing; the conditions are read again in the next frame.
    EXPECT_FALSE(untilPassed || whilePassed);
    driver.RunFrame();
    EXPECT_TRUE(untilPassed && whilePassed);
    driver.RunFrame();
    // Three failed tests and one that passed. The count stays at 4 in the extra frame because a
    // finished wait is not tested again.
    EXPECT_EQ(untilTests, 4);
}

class Gate : public WaitCondition {
public:
    bool open = false;
    int tests = 0;
    bool IsDone() override {
        ++tests;
        return open;
    }
};

Routine ThroughGates(Gate& byReference, Gate* byPointer, Lines& log) {
    co_await byReference;
    log.push_back("reference");
    co_await byPointer;
    log.push_back("pointer");
    // The cast gives the null pointer the type of a wait condition. Awaiting it logs an error and
    // goes on in the same frame instead of suspending for good.
    co_await static_cast<WaitCondition*>(nullptr);
    log.push_back("null");
}

TEST_F(RoutineTest, WaitConditionObjectsAreTestedOncePerFrame) {
    Gate first, second;
    LogCapture capture;
    host->StartCoroutine(ThroughGates(first, &second, log));
    driver.RunFrames(2);
    EXPECT_EQ(first.tests, 2);
    // Both gates open together, but the second is first tested in the frame after the routine
    // begins waiting for it. The first frame therefore passes only the reference, and the second
    // passes the pointer and the null wait.
    first.open = second.open = true;
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"reference"}));
    driver.RunFrame();
    EXPECT_EQ(log, (Lines{"reference", "pointer", "null"}));
    EXPECT_TRUE(capture.ContainsError("null wait condition"));
}

TEST_F(RoutineTest, AWaitConditionThatThrowsEndsTheRoutine) {
    LogCapture capture;
    auto routine = [](int& alive) -> Routine {
        Sentinel sentinel(alive);
        // The exception leaves the condition while a frame is testing it, not the routine's body,
        // and still ends the routine and destroys its locals.
        co_await WaitUntil([]() -> bool { throw std::runtime_error("no board"); });
    };
    RoutineHandle handle = host->StartCoroutine(routine(alive));
    driver.RunFrame();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(capture.ContainsError("no board"));
}

class PhaseLogger : public Component {
public:
    // Must be set before the first frame, because the phase methods use it without a check.
    Lines* log = nullptr;

protected:
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

Routine EndOfFrameAndFixed(Lines& log) {
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
    co_await WaitForFixedUpdate{};
    // Resumed inside a physics step, where deltaTime gives the fixed step and not the length of
    // the frame; to_string writes it with six decimals.
    log.push_back("after physics, dt " + std::to_string(Time::deltaTime()));
    co_await NextFrame{};
    log.push_back("frame routine");
}

TEST_F(RoutineTest, EndOfFrameFollowsLateUpdateAndFixedUpdateWaitsForAStep) {
    object->AddComponent<PhaseLogger>()->log = &log;
    // At 60 frames a second this frame brings about 0.0167 s, less than the 0.02 s step, so none
    // is run. Frame 2 raises it to 0.0333, and what is left over makes 0.0300 in frame 3 and
    // 0.0267 in frame 4, one step each.
    driver.RunFrame();
    log.clear();
    host->StartCoroutine(EndOfFrameAndFixed(log));
    // Frames 2 to 4 owe a physics step each; a next-frame wait begun inside frame 3's step resumes in
    // frame 4.
    driver.RunFrames(3);
    EXPECT_EQ(log, (Lines{"FixedUpdate", "Update", "LateUpdate", "end of frame", "FixedUpdate",
                          "after physics, dt 0.020000", "Update", "LateUpdate", "FixedUpdate", "Update",
                          "frame routine", "LateUpdate"}));
}

}  // namespace
