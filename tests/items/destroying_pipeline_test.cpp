// The destroying pipeline and the wait on it: bunches in arrival order, vanished pieces skipped, and
// waiters that end before their bunch.
#include "items/destroying_pipeline.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/item.h"
#include "level/temp_resources.h"
#include "platform/awaitables.h"
#include "platform/debug_log.h"
#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "scenes/item_templates.h"
#include "system/wait_for_sec_custom.h"
#include "system/wait_while_destroy_pipeline.h"

namespace Brisvale::Scripts::Items {
namespace {

using Platform::GameObject;
using Platform::Ref;

// Done in the frame after it is made.
class OneFrame : public Platform::WaitCondition {
public:
    bool IsDone() override { return true; }
    static std::unique_ptr<Platform::WaitCondition> Make() { return std::make_unique<OneFrame>(); }
};

// A component whose routine waits on the pipeline, so a test can end the waiter early.
class PipelineWaiter : public Platform::Component {
public:
    // Set only after the co_await returns, so it stays false while the bunch is pending and also
    // when the routine is ended early.
    bool resumed = false;
    Platform::Routine WaitFor(std::vector<Ref<Item>> items) {
        Delays delays;
        delays.after = &System::WaitForSecCustom::Make;
        // The wait is a local of the coroutine, so it dies with the coroutine frame, possibly
        // while the pipeline still holds its bunch.
        System::WaitWhileDestroyPipeline destroyed(std::move(items), delays);
        co_await destroyed;
        resumed = true;
    }
};

class DestroyingPipelineTest : public ::testing::Test {
protected:
    DestroyingPipelineTest() {
        pipeline = GameObject::Create("DestroyingPipeline")->AddComponent<DestroyingPipeline>();
    }

    static Item* MakePiece() {
        GameObject* object = Scenes::ItemTemplate();
        object->SetActive(true);
        return object->GetComponent<Item>();
    }

    // Runs frames and writes down each piece when its destruction starts, and each finished bunch.
    void RunAndRecord(const std::vector<std::pair<std::string, Item*>>& pieces, int frames) {
        // Pieces are looked at after each frame, while the finish callbacks write to the same list
        // during it. Two pieces that start in one frame would be listed in the order of the
        // argument, so a test of order needs a delay that keeps the events in separate frames.
        for (int frame = 0; frame < frames; ++frame) {
            driver.RunFrame();
            for (const auto& [name, piece] : pieces)
                if (piece->destroying && !Recorded(name)) events.push_back(name);
        }
    }
    bool Recorded(const std::string& name) const {
        return std::find(events.begin(), events.end(), name) != events.end();
    }

    // Members are built in this order before the constructor body runs, so the resources and the
    // driver exist when the pipeline object is created, and they are torn down in reverse.
    Tests::TempResources resources;
    Platform::HeadlessDriver driver;
    DestroyingPipeline* pipeline = nullptr;
    std::vector<std::string> events;
};

TEST_F(DestroyingPipelineTest, BunchesAreDestroyedOneAfterTheOtherInArrivalOrder) {
    Item* a1 = MakePiece();
    Item* a2 = MakePiece();
    Item* b1 = MakePiece();
    Delays slow;
    // One frame after every piece keeps a1, a2 and the end of the bunch apart. Without it, "A
    // done" could be written during the very frame after which a2 is noted, and so come before it.
    slow.afterevery = &OneFrame::Make;
    pipeline->DestroyItems({a1, a2}, slow, [this] { events.push_back("A done"); });
    pipeline->DestroyItems({b1}, slow, [this] { events.push_back("B done"); });
    EXPECT_EQ(DestroyingPipeline::THIS.get(), pipeline);
    RunAndRecord({{"a1", a1}, {"a2", a2}, {"b1", b1}}, 20);
    EXPECT_EQ(events, (std::vector<std::string>{"a1", "a2", "A done", "b1", "B done"}));
    EXPECT_TRUE(pipeline->pipeline.empty());
}

TEST_F(DestroyingPipelineTest, APieceThatVanishedBeforeItsTurnIsSkipped) {
    Item* gone = MakePiece();
    Item* kept = MakePiece();
    bool done = false;
    pipeline->DestroyItems({gone, kept}, {}, [&done] { done = true; });
    // No frame has run since the bunch was queued, so the piece goes before its turn comes.
    Platform::Object::Destroy(gone->gameObject());
    driver.RunFrames(10);
    EXPECT_TRUE(done);
    EXPECT_TRUE(kept->destroySequenceStarted);
}

TEST_F(DestroyingPipelineTest, TheWaitEndsOnlyOnceItsBunchIsDestroyed) {
    Item* first = MakePiece();
    Item* second = MakePiece();
    auto* waiter = GameObject::Create("Waiter")->AddComponent<PipelineWaiter>();
    Delays slow;
    slow.before = &OneFrame::Make;
    slow.afterevery = &OneFrame::Make;
    // Queued ahead of the waiter's bunch, so the wait has to outlast a bunch that is not its own.
    // It also covers a bunch without a callback.
    pipeline->DestroyItems({first}, slow, nullptr);
    waiter->StartCoroutine(waiter->WaitFor({second}));
    int frames = 0;
    // The bound of 30 frames turns a wait that never ends into a failure instead of a hang.
    while (!waiter->resumed && frames < 30) {
        driver.RunFrame();
        ++frames;
        // Checked after each frame: an empty queue with the waiter still suspended would mean that
        // the wait lags behind its bunch. The checks after the loop cover the opposite case, a
        // wait that ends too early.
        if (!waiter->resumed) {
            EXPECT_FALSE(pipeline->pipeline.empty()) << "frame " << frames;
        }
    }
    EXPECT_TRUE(waiter->resumed);
    EXPECT_TRUE(first->destroySequenceStarted && second->destroySequenceStarted);
}

// The bunch's callback outlives a waiter that ended first; the pipeline goes on with the next bunch.
TEST_F(DestroyingPipelineTest, AWaiterThatEndsFirstLeavesNothingDangling) {
    Item* waitedFor = MakePiece();
    Item* later = MakePiece();
    auto* waiter = GameObject::Create("Waiter")->AddComponent<PipelineWaiter>();
    waiter->StartCoroutine(waiter->WaitFor({waitedFor}));
    // Destroyed before any frame has run, so the waiter is gone while its bunch is still to be
    // worked through.
    Platform::Object::Destroy(waiter->gameObject());
    bool laterDone = false;
    pipeline->DestroyItems({later}, {}, [&laterDone] { laterDone = true; });
    driver.RunFrames(20);
    EXPECT_TRUE(waitedFor->destroySequenceStarted);
    EXPECT_TRUE(laterDone);
}

TEST_F(DestroyingPipelineTest, WithoutAPipelineTheWaitEndsAtOnceAndSaysWhy) {
    Platform::Object::Destroy(pipeline->gameObject());
    // The frame lets the destruction take effect before the wait looks for a pipeline.
    driver.RunFrame();
    // Must exist before the wait is made, so that an error logged during its construction is
    // caught as well.
    Platform::LogCapture log;
    System::WaitWhileDestroyPipeline wait({MakePiece()}, {});
    EXPECT_TRUE(wait.IsDone());
    EXPECT_TRUE(log.ContainsError("there is no destroying pipeline"));
}

TEST_F(DestroyingPipelineTest, ASecondPipelineRemovesItself) {
    auto* second = GameObject::Create("Another")->AddComponent<DestroyingPipeline>();
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<DestroyingPipeline> secondRef = second;
    driver.RunFrame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(DestroyingPipeline::THIS.get(), pipeline);
}

}  // namespace
}  // namespace Brisvale::Scripts::Items
