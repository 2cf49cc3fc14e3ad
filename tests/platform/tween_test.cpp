// Tweens in a headless engine: ends, eases, delays, loops, kill, pause, sequences, time modes, the pool.
#include "platform/tween.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/time.h"

using namespace Brisvale::Platform;

namespace {

// 1/60 s frames: a 1 s tween created before a frame ends in that frame's 60th successor.
constexpr int kFramesPerSecond = 60;

// The driver comes before the piece because the piece is created in its engine. A new driver for
// each test also keeps tweens from leaking into the next one.
class TweenTest : public testing::Test {
protected:
    HeadlessDriver driver;
    GameObject* piece = GameObject::Create("piece");

    // Rounds to the nearest frame. Plain truncation would lose a frame whenever the float product
    // fell just under a whole number.
    void RunSeconds(float seconds) { driver.RunFrames(int(seconds * kFramesPerSecond + 0.5f)); }
};

// Moves its object for 0.5 s from Update and waits the same 0.5 s, as the multicolour piece does.
class MoveThenWait : public Component {
public:
    bool arrivedWhenTheWaitEnded = false;

protected:
    void Start() override { StartCoroutine(Run(this)); }

private:
    // Static, with the object passed in: a coroutine copies its parameters into its frame, so the
    // pointer is still there after the wait.
    static Routine Run(MoveThenWait* self) {
        Tween::Move(self->transform(), {4, 0, 0}, 0.5f);
        co_await WaitForSeconds(0.5f);
        // Exact on purpose. If the wait resumed before the tween's last step of that frame, the
        // object would still be short of its target.
        self->arrivedWhenTheWaitEnded = self->transform().position() == Vector3(4, 0, 0);
    }
};

}  // namespace

TEST_F(TweenTest, ATweenStartedInUpdateHasEndedWhenAWaitOfItsLengthEnds) {
    auto* mover = piece->AddComponent<MoveThenWait>();
    RunSeconds(1);
    EXPECT_TRUE(mover->arrivedWhenTheWaitEnded);
}

TEST_F(TweenTest, MoveEndsExactlyOnItsTargetAndPassesTheEasedMidpoint) {
    // The start and end are values that floats cannot hold exactly, so an end computed as start
    // plus difference could miss by a bit. The final position has to be the target as given.
    piece->transform().SetPosition({0.1f, 0.2f, 0});
    const Vector3 end{1.3f, -2.7f, 0.4f};
    bool completed = false;
    TweenHandle move =
        Tween::Move(piece->transform(), end, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });

    RunSeconds(0.5f);
    // Linear, so halfway is the plain mean: (0.1 + 1.3) / 2 = 0.7 and (0.2 - 2.7) / 2 = -1.25.
    EXPECT_NEAR(piece->transform().position().x, 0.7f, 1e-4f);
    EXPECT_NEAR(piece->transform().position().y, -1.25f, 1e-4f);
    EXPECT_TRUE(move.IsActive());
    EXPECT_FALSE(completed);

    RunSeconds(0.5f);
    EXPECT_EQ(piece->transform().position(), end);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, EachKindWritesItsOwnPropertyExactly) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    // The parent sits at x = 10, so local and world positions differ and a tween writing the wrong
    // one would show: local (2, 3) is world (12, 3).
    piece->transform().SetParent(&parent->transform(), false);
    piece->transform().SetLocalPosition({1, 1, 0});

    Tween::MoveLocal(piece->transform(), {2, 3, 0}, 0.5f);
    // A single number scales all three axes, z included.
    Tween::Scale(piece, 1.5f, 0.5f);
    Tween::RotateLocal(piece->transform(), {0, 0, 45}, 0.5f);
    RunSeconds(0.5f);
    EXPECT_EQ(piece->transform().localPosition(), Vector3(2, 3, 0));
    EXPECT_EQ(piece->transform().position(), Vector3(12, 3, 0));
    EXPECT_EQ(piece->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(piece->transform().localEulerAngles().z, 45.0f);

    // Two tweens run on one position at once. Each may write its own axis only, or the later one
    // would undo the other's work.
    Tween::MoveX(piece, 20, 0.25f);
    Tween::MoveY(Ref<GameObject>(piece), -4, 0.25f);
    RunSeconds(0.25f);
    EXPECT_EQ(piece->transform().position(), Vector3(20, -4, 0));
}

TEST_F(TweenTest, ValueTweensOfEveryTypeReachTheirEnds) {
    float number = 0;
    Vector3 vector;
    Color colour;
    // The setters hold references to these locals, which must outlive the tweens.
    Tween::Value(2.0f, 7.5f, 0.5f, [&](float v) { number = v; });
    Tween::Value(Vector3(1, 2, 3), Vector3(-1, 0.3f, 9), 0.5f, [&](Vector3 v) { vector = v; });
    Tween::Value(Color::white(), Color(0.2f, 0.4f, 0.6f, 0), 0.5f, [&](Color c) { colour = c; });
    RunSeconds(0.5f);
    EXPECT_EQ(number, 7.5f);
    EXPECT_EQ(vector, Vector3(-1, 0.3f, 9));
    EXPECT_EQ(colour, Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(TweenTest, TheEaseShapesTheWayBetweenTheEnds) {
    struct Case {
        Ease ease;
        float halfway;
    };
    // Values at half time, times 10. OutQuad is 1 - 0.5² = 0.75, and OutCubic is 1 - 0.5³ = 0.875.
    // OutBack is already past its end at this point, so the eased value must not be clamped to the
    // range.
    const Case cases[] = {{Ease::Linear, 5},          {Ease::InQuad, 2.5f},    {Ease::OutQuad, 7.5f},
                          {Ease::InOutCubic, 5},      {Ease::OutCubic, 8.75f}, {Ease::OutBack, 10.876975f},
                          {Ease::OutBounce, 7.65625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        float value = -1;
        Tween::Value(0.0f, 10.0f, 1, [&](float v) { value = v; }).SetEase(c.ease);
        RunSeconds(0.5f);
        EXPECT_NEAR(value, c.halfway, 1e-3f);
        RunSeconds(0.5f);
        // Whatever the curve does on the way, the last value is the exact end.
        EXPECT_EQ(value, 10.0f);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = -1;
    Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; });
    RunSeconds(0.5f);
    // 1 - 0.5² = 0.75; a linear default would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartIsReadWhenTheDelayEnds) {
    Tween::MoveX(piece, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    RunSeconds(0.25f);
    EXPECT_EQ(piece->transform().position().x, 0);
    // Moved by someone else during the delay: the tween starts from here.
    piece->transform().SetPosition({6, 0, 0});
    // Now at 0.75 s: the delay ended at 0.5 s and the tween is halfway from 6 to 10, at 8. Had the
    // start been read at creation, it would be halfway from 0, at 5.
    RunSeconds(0.5f);
    EXPECT_NEAR(piece->transform().position().x, 8, 1e-3f);
    RunSeconds(0.25f);
    EXPECT_EQ(piece->transform().position().x, 10);
}

TEST_F(TweenTest, LoopsRepeatTheirWayAndCompleteOnce) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float end;
        int restarts;  // frames in which the value jumped back to the start
    };
    // Three restarted passes jump back twice. A yoyo ends at its start after an even number of
    // passes and at its far end after an odd one. Incremental passes each start where the last one
    // ended, so three of them reach 3.
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, 1, 2},
        {"yoyo even", 2, LoopType::Yoyo, 0, 0},
        {"yoyo odd", 3, LoopType::Yoyo, 1, 0},
        {"incremental", 3, LoopType::Incremental, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0, previous = 0;
        int completions = 0, jumps = 0, turns = 0;
        bool rising = true;
        Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        // One pass is 30 frames. The 30 spare frames would catch a second completion or a value
        // that moves on after the end.
        for (int frame = 0; frame < c.loops * 30 + 30; ++frame) {
            driver.RunFrame();
            // A linear pass moves 1/30 per frame, so a drop of more than half can only be a jump
            // back to the start.
            if (value < previous - 0.5f) ++jumps;
            // Counts the first falling frame after a rise, so it has to run before the direction
            // is updated. Frames without a change leave the direction as it was.
            if (value < previous && rising) ++turns;
            if (value != previous) rising = value > previous;
            previous = value;
        }
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(jumps, c.restarts);
        if (c.type == LoopType::Yoyo) {
            // Up and down make one turn, and up, down, up still make one, hence the integer
            // halving.
            EXPECT_EQ(turns, c.loops / 2);
        }
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndNeverCompletes) {
    const Vector3 base = piece->transform().localScale();
    bool completed = false;
    TweenHandle pulse =
        Tween::Scale(piece, 1.1f, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            completed = true;
        });
    float lowest = 10, highest = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        driver.RunFrame();
        // Only the last of 20 seconds is measured. A pass takes 12 frames, so these 60 frames meet
        // both ends several times, and any drift built up over some hundred passes would show.
        if (frame >= 60 * 19) {
            lowest = std::min(lowest, piece->transform().localScale().x);
            highest = std::max(highest, piece->transform().localScale().x);
        }
    }
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(lowest, base.x, 1e-3f);
    EXPECT_NEAR(highest, 1.1f, 1e-3f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesWhenAsked) {
    float value = 0;
    int completions = 0;
    TweenHandle plain =
        Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
    RunSeconds(0.5f);
    // A plain kill leaves the value where the last frame put it and does not run the completion.
    plain.Kill();
    float stopped = value;
    RunSeconds(1);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(plain.IsActive());

    TweenHandle completing =
        Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetDelay(2).OnComplete([&] {
            ++completions;
        });
    // Still inside its 2 s delay and before any frame, the tween jumps to its end and completes
    // within the call.
    completing.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    // The handle no longer refers to a live tween, so completing it again does nothing.
    completing.Kill(true);
    EXPECT_EQ(completions, 1);

    // An endless one completes at the end of the loop under way: a ping-pong on its way back ends at the
    // start.
    TweenHandle endless = Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                              .SetLoops(-1, LoopType::Yoyo)
                              .OnComplete([&] { ++completions; });
    // 0.75 s is halfway through the second 0.5 s pass, the one running back to 0.
    RunSeconds(0.75f);
    endless.Kill(true);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, PauseFreezesAndPlayResumesFromThere) {
    float value = 0;
    TweenHandle tween = Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
    RunSeconds(0.25f);
    tween.Pause();
    // A paused tween still holds its place in the pool: active, but not playing.
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    // The pause is longer than the whole tween, so any time counted during it would run the tween
    // to its end.
    RunSeconds(2);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    RunSeconds(0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    RunSeconds(0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, SequencePlacesAppendJoinIntervalCallbackAndInsert) {
    std::vector<std::string> events;
    // Makes a callback that records its label with the frame it ran in. The label is captured by
    // value because the parameter is gone once this returns; the list is captured by reference.
    auto at = [&](const char* what) {
        return [&events, what] {
            events.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
        };
    };
    // The sequence takes its first step in the next frame.
    int firstFrame = Time::frameCount() + 1;
    TweenSequence sequence = Tween::Sequence();
    // The move takes 0 to 0.5 s and the scale joins it at 0. The interval runs to 0.75 s, where
    // the callback fires, and moveY ends at 1.25 s. The inserted call starts at 0.1 s and waits
    // 0.1 s, so it fires at 0.2 s without shifting anything else.
    sequence.Append(Tween::MoveX(piece, 1, 0.5f).OnComplete(at("move")))
        .Join(Tween::Scale(piece, 2, 0.25f).OnComplete(at("scale")))
        .AppendInterval(0.25f)
        .AppendCallback(at("callback"))
        .Append(Tween::MoveY(piece, 1, 0.5f).OnComplete(at("moveY")))
        .Insert(0.1f, Tween::DelayedCall(0.1f, at("inserted")));
    sequence.OnComplete(at("sequence"));
    RunSeconds(2);

    // A moment falls in the frame that completes it: 0.2 s is the twelfth frame, which is
    // firstFrame + 11.
    auto frame = [&](float seconds) { return std::to_string(firstFrame - 1 + int(seconds * 60 + 0.5f)); };
    const std::vector<std::string> expected = {
        "inserted@" + frame(0.2f),  "scale@" + frame(0.25f), "move@" + frame(0.5f),
        "callback@" + frame(0.75f), "moveY@" + frame(1.25f), "sequence@" + frame(1.25f),
    };
    // Events come in order of time, not of being added. In the last shared frame the child
    // completes before its sequence.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(piece->transform().position(), Vector3(1, 1, 0));
    EXPECT_EQ(piece->transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, SequenceChildReadsItsStartWhenReached) {
    // The score pop-up: up to 1.3 in the first 30 %, then down to 0.5.
    TweenSequence sequence = Tween::Sequence();
    // The second child has to start from the 1.3 the first one leaves, not from the scale of 1 the
    // piece had when the sequence was built.
    sequence.Append(Tween::Scale(piece, 1.3f, 0.3f).SetEase(Ease::InBack))
        .Append(Tween::Scale(piece, 0.5f, 0.7f).SetEase(Ease::InBack));
    RunSeconds(0.3f);
    EXPECT_EQ(piece->transform().localScale().x, 1.3f);
    RunSeconds(0.35f);
    // 0.65 s is halfway through the 0.7 s child. InBack is not at its middle there, so the
    // expected value takes the fraction from the ease itself.
    float halfwayDown = 1.3f + (0.5f - 1.3f) * Easing::Evaluate(Ease::InBack, 0.5f);
    EXPECT_NEAR(piece->transform().localScale().x, halfwayDown, 1e-3f);
    RunSeconds(0.35f);
    EXPECT_EQ(piece->transform().localScale().x, 0.5f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, LoopedSequenceRewindsAndFiresItsCallbacksOncePerPass) {
    int completions = 0;
    std::vector<float> passStarts;
    TweenSequence sequence = Tween::Sequence();
    // Recording the position at the start of each pass shows whether the rewind is done before the
    // callback fires.
    sequence.AppendCallback([&] { passStarts.push_back(piece->transform().position().x); })
        .Append(Tween::MoveX(piece, 1, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(piece, 3, 0.25f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++completions; });
    RunSeconds(0.45f);
    // 0.2 s into the second child is 80 % of the way from 1 to 3, which is 2.6.
    EXPECT_NEAR(piece->transform().position().x, 2.6f, 1e-3f);
    // 0.6 s in total is 0.1 s into the second pass, 40 % of the first child's way from 0 to 1.
    RunSeconds(0.15f);
    // Rewound: the first child is on its way from 0 again, the second waits for its turn.
    EXPECT_NEAR(piece->transform().position().x, 0.4f, 1e-3f);
    RunSeconds(1);
    EXPECT_EQ(passStarts, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(piece->transform().position().x, 3);
}

TEST_F(TweenTest, ASequenceBuiltOnAnEndedOnesStorageHasOnlyItsOwnEntries) {
    // Ended sequences hand their entry lists on: nothing of the old timeline may play again.
    std::vector<std::string> events;
    // In the second round the piece is already at the target, so nothing visibly moves; the events
    // still come at their times.
    for (const char* name : {"first", "second"}) {
        events.push_back(std::string("start ") + name);
        Tween::Sequence()
            .Append(Tween::MoveX(piece, 1, 0.1f))
            .AppendCallback([&events, name] { events.push_back(name); })
            .Append(Tween::Scale(piece, 2, 0.1f))
            .Join(Tween::DelayedCall(0.05f,
                                     [&events, name] { events.push_back(std::string(name) + " joined"); }));
        // The callback fires at 0.1 s. The joined call starts together with the scale at 0.1 s and
        // fires at 0.15 s, hence the order expected below.
        RunSeconds(0.3f);
    }
    const std::vector<std::string> expected = {"start first",  "first",  "first joined",
                                               "start second", "second", "second joined"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoSequencePlaysBackToItsStart) {
    TweenSequence sequence = Tween::Sequence();
    sequence.Append(Tween::MoveX(piece, 1, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(piece, 3, 0.25f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    RunSeconds(0.5f);
    EXPECT_NEAR(piece->transform().position().x, 3, 1e-3f);
    RunSeconds(0.15f);
    // 0.15 s into the way back, the second child has undone 60 % of its way: 3 - 2 * 0.6 = 1.8.
    EXPECT_NEAR(piece->transform().position().x, 1.8f, 1e-3f);
    RunSeconds(0.2f);
    // The second child is fully undone and the first is 0.1 s into its own way back: 1 - 0.4 =
    // 0.6.
    EXPECT_NEAR(piece->transform().position().x, 0.6f, 1e-3f);
    RunSeconds(0.15f);
    EXPECT_EQ(piece->transform().position().x, 0);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsSilently) {
    int completions = 0, updates = 0;
    TweenHandle move = Tween::Move(piece, {5, 5, 0}, 1).OnComplete([&] { ++completions; });
    float value = 0;
    // A value tween knows no object by itself. SetTarget ties it to the piece, so that it ends
    // with it.
    TweenHandle tied =
        Tween::Value(0.0f, 1.0f, 1, [&](float v) { value = v; }).SetTarget(piece).OnUpdate([&] {
            ++updates;
        });
    RunSeconds(0.25f);
    Object::Destroy(piece);
    int updatesBefore = updates;
    RunSeconds(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(tied.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 1.0f);
    // One more update is allowed, since the destroy may take effect only in the course of the next
    // frame.
    EXPECT_LE(updates, updatesBefore + 1);
}

TEST_F(TweenTest, ATweenInASequenceOnADestroyedObjectIsSkippedByTheSequence) {
    GameObject* other = GameObject::Create("other");
    bool completed = false;
    TweenSequence sequence = Tween::Sequence();
    // The joined tween on the other object keeps the sequence running. Losing one child must
    // neither stop it nor hold back its completion.
    sequence.Append(Tween::MoveX(piece, 5, 0.5f)).Join(Tween::MoveX(other, 5, 0.5f)).OnComplete([&] {
        completed = true;
    });
    RunSeconds(0.1f);
    Object::Destroy(piece);
    RunSeconds(0.5f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(other->transform().position().x, 5);
}

TEST_F(TweenTest, TimeScaleSlowsTweensUnlessTheyRunOnRealTime) {
    Time::SetTimeScale(0.5f);
    float scaled = 0, unscaled = 0;
    Tween::Value(0.0f, 1.0f, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tween::Value(0.0f, 1.0f, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    RunSeconds(1);
    // One real second is half a second of scaled time; the tween set to real time has already
    // ended.
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_EQ(unscaled, 1.0f);
    RunSeconds(1);
    EXPECT_EQ(scaled, 1.0f);

    bool called = false;
    // With a scale of 0 scaled time stands still, so only a call on real time can fire.
    Time::SetTimeScale(0);
    Tween::DelayedCall(0.5f, [&] { called = true; }).SetUpdate(true);
    RunSeconds(0.5f);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    // This comes to 29 frames; the 30th, run below, is the one in which the call is due.
    RunSeconds(0.5f - 1.0f / 60);
    EXPECT_EQ(calls, 0);
    RunSeconds(1.0f / 60);
    EXPECT_EQ(calls, 1);
    RunSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ZeroDurationEndsInTheFirstFrame) {
    float value = 0;
    bool completed = false;
    Tween::Value(0.0f, 4.0f, 0, [&](float v) { value = v; }).OnComplete([&] { completed = true; });
    // One frame is enough both to write the end value and to complete.
    driver.RunFrame();
    EXPECT_EQ(value, 4.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessToldOtherwise) {
    piece->transform().SetEulerAngles({0, 0, 350});
    Tween::Rotate(piece, {0, 0, 10}, 1).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    float z = piece->transform().eulerAngles().z;
    // The short way from 350 to 10 is 20 degrees and crosses the full turn halfway. The remainder
    // accepts 0 and 360 alike, while the long way would be at 180 here.
    EXPECT_NEAR(std::remainder(z, 360.0f), 0, 1e-3f);
    RunSeconds(0.5f);
    // The end is written as it was given, 10 and not 370.
    EXPECT_EQ(piece->transform().eulerAngles().z, 10);

    // Three full turns, as the flier spins during the win sequence.
    GameObject* flier = GameObject::Create("flier");
    // The short way to 1080 would be no turn at all. This mode takes the number as it stands, so
    // halfway is 540, and the stored angle is not reduced to one turn.
    Tween::RotateLocal(flier, {0, 0, 1080}, 0.3f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    RunSeconds(0.15f);
    EXPECT_NEAR(flier->transform().localEulerAngles().z, 540, 1e-2f);
    RunSeconds(0.15f);
    EXPECT_EQ(flier->transform().localEulerAngles().z, 1080);

    // Relative adds the given angle to the one at the start: 1080 + 90.
    Tween::RotateLocal(flier, {0, 0, 90}, 0.3f).SetRelative();
    RunSeconds(0.3f);
    EXPECT_EQ(flier->transform().localEulerAngles().z, 1170);
}

TEST_F(TweenTest, KillByTargetAndByIdReachOnlyTheirTweens) {
    GameObject* other = GameObject::Create("other");
    float tied = 0, named = 0;
    Tween::MoveX(piece, 5, 1);
    Tween::Scale(piece, 2, 1);
    Tween::MoveX(other, 5, 1);
    Tween::Value(0.0f, 1.0f, 1, [&](float v) { tied = v; }).SetTarget(piece);
    Tween::Value(0.0f, 1.0f, 1, [&](float v) { named = v; }).SetId("pulse");
    TweenSequence sequence = Tween::Sequence();
    sequence.Append(Tween::MoveY(piece, 3, 1));
    // The sequence and the tween inside it are counted separately, which makes seven.
    EXPECT_EQ(Tween::ActiveCount(), 7);

    // The move, the scale, the tied value and the child inside the sequence. The sequence itself
    // has no target, so it is left alone and ends on its own within the second below.
    EXPECT_EQ(Tween::Kill(piece), 4);
    EXPECT_EQ(Tween::KillById("pulse"), 1);
    RunSeconds(1);
    // No frame ran before the kill, so the piece has not moved at all.
    EXPECT_EQ(piece->transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(piece->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(other->transform().position().x, 5);
    EXPECT_EQ(tied, 0);
    EXPECT_EQ(named, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetWithCompleteRunsCompletionsInStartOrder) {
    std::vector<int> order;
    Tween::MoveX(piece, 5, 1).OnComplete([&] { order.push_back(1); });
    Tween::Scale(piece, 2, 1).OnComplete([&] { order.push_back(2); });
    // The tweens were started on the object and are killed through its transform, so both must
    // lead to the same target. The ends are written within the call, before any frame.
    Tween::Kill(piece->transform(), true);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(piece->transform().position().x, 5);
    EXPECT_EQ(piece->transform().localScale().x, 2);
}

TEST_F(TweenTest, ClearKillsEverythingWithoutCompleting) {
    bool completed = false;
    Tween::MoveX(piece, 5, 1).OnComplete([&] { completed = true; });
    Tween::DelayedCall(0.1f, [&] { completed = true; });
    Tween::Clear();
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // Runs past the times at which both would have completed.
    RunSeconds(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(piece->transform().position().x, 0);
}

TEST_F(TweenTest, PastTheCapacityThePoolGrowsWithOneWarning) {
    Tween::Init(4);
    LogCapture log;
    int done = 0;
    // Twelve calls at once outgrow the capacity of 4. None may be lost, and however often the pool
    // has to grow, the warning comes once.
    for (int i = 0; i < 12; ++i) Tween::DelayedCall(0.1f, [&] { ++done; });
    RunSeconds(0.1f);
    EXPECT_EQ(done, 12);
    int warnings = 0;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Warning && line.text.find("tween pool grows") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(TweenTest, ASetterMayStartTweensWhileThePoolGrows) {
    // The setter keeps running after the pool has grown under it: its own storage must stay put.
    LogCapture log;
    int calls = 0;
    Tween::Value(0.0f, 1.0f, 0.1f, [&calls](float) {
        // Only the first call starts tweens; otherwise each further frame would add another batch.
        // Three times the capacity makes sure the pool grows while this setter is still running.
        if (calls == 0) {
            for (int i = 0; i < 3 * TweenManager::kDefaultCapacity; ++i) Tween::DelayedCall(1, [] {});
        }
        ++calls;
    });
    driver.RunFrame();
    EXPECT_EQ(calls, 1);
    // The extra one is the tween whose setter started the others.
    EXPECT_EQ(Tween::ActiveCount(), 3 * TweenManager::kDefaultCapacity + 1);
    EXPECT_TRUE(log.Contains("the tween pool grows"));
    // Long enough for the 1 s calls, which were started inside the first frame.
    RunSeconds(1.1f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesStayInactiveAfterTheirTweenAndAcrossEngines) {
    // A call with no delay ends in the first frame and frees its slot for the next tween.
    TweenHandle ended = Tween::DelayedCall(0, [] {});
    driver.RunFrame();
    // The slot is reused by a new tween; the old handle must not reach it.
    TweenHandle fresh = Tween::Value(0.0f, 1.0f, 1, [](float) {});
    EXPECT_FALSE(ended.IsActive());
    ended.Kill();
    ended.Pause();
    EXPECT_TRUE(fresh.IsPlaying());

    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    // A handle without a tween accepts the whole chain and does nothing, so callers need not check
    // it between calls.
    none.SetEase(Ease::InQuad).SetLoops(3).Kill(true);
}

TEST_F(TweenTest, BadInputIsLoggedAndHarmless) {
    LogCapture log;
    // Refused tweens still return a handle, an inactive one, so chained calls after it do no harm.
    EXPECT_FALSE(Tween::Move(Ref<GameObject>(), {1, 1, 0}, 1).IsActive());
    EXPECT_FALSE(Tween::Value(0.0f, 1.0f, 1, nullptr).IsActive());
    EXPECT_FALSE(Tween::DelayedCall(1, nullptr).IsActive());
    float value = 0;
    // A negative duration is logged and then treated as 0: the tween ends in the first frame
    // instead of being refused.
    Tween::Value(0.0f, 1.0f, -3, [&](float v) { value = v; });
    driver.RunFrame();
    EXPECT_EQ(value, 1.0f);

    TweenHandle started = Tween::MoveX(piece, 1, 1);
    // The frame makes the tween start. From then on a sequence can no longer take it in.
    driver.RunFrame();
    TweenSequence sequence = Tween::Sequence();
    sequence.Append(started);
    sequence.Append(sequence);
    sequence.Insert(-1, Tween::MoveY(piece, 1, 1));
    EXPECT_TRUE(log.ContainsError("target does not exist"));
    EXPECT_TRUE(log.ContainsError("needs a setter"));
    EXPECT_TRUE(log.ContainsError("DelayedCall: the call is empty"));
    EXPECT_TRUE(log.ContainsError("duration must be 0 or more"));
    EXPECT_TRUE(log.ContainsError("only before it starts"));
    EXPECT_TRUE(log.ContainsError("cannot contain itself"));
    EXPECT_TRUE(log.ContainsError("cannot be negative"));
}

TEST_F(TweenTest, ExceptionsInCallbacksAreLoggedAndTheTweenGoesOn) {
    LogCapture log;
    bool completed = false;
    // The setter throws in every frame of the tween. The time still advances, so the tween
    // completes when it should.
    Tween::Value(0.0f, 1.0f, 0.1f, [](float) { throw std::runtime_error("setter broke"); }).OnComplete([&] {
        completed = true;
    });
    RunSeconds(0.1f);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.ContainsError("setter broke"));
}
