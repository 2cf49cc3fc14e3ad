// Events and their subscriptions: order, changes while invoking, and subscriptions that end themselves.
#include "platform/event.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/headless_driver.h"
#include "platform/subscription_keeper.h"

using namespace Brisvale::Platform;

namespace {

// The second callback adds 1 to the number, so {3, "x"} before {4, "x"} proves both the order and
// the arguments. The subscriptions are held in named values because a discarded one would end at
// once.
TEST(Event, CallbacksRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::pair<int, std::string>> calls;
    const Subscription first =
        event.Subscribe([&](int n, const std::string& s) { calls.emplace_back(n, s); });
    const Subscription second =
        event.Subscribe([&](int n, const std::string& s) { calls.emplace_back(n + 1, s); });
    event.Invoke(3, "x");
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::string>>{{3, "x"}, {4, "x"}}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, UnsubscribingDuringInvokeIsSafeAndTakesEffectAtOnce) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the callbacks that refer to them, and filled in afterwards; they are read
    // only once Invoke runs.
    Subscription self, later;
    const Subscription first = event.Subscribe([&] { calls.push_back("first"); });
    self = event.Subscribe([&] {
        calls.push_back("self");
        // The callback removes itself while it is running and then still reads a capture on the
        // next line, so the event must keep the callable alive until it returns.
        self.Unsubscribe();
        later.Unsubscribe();
    });
    later = event.Subscribe([&] { calls.push_back("later"); });
    const Subscription last = event.Subscribe([&] { calls.push_back("last"); });
    event.Invoke();
    event.Invoke();
    // The first Invoke skips "later", which was removed before its turn, yet still reaches "last".
    // The second runs just the two that remain.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "last", "first", "last"}));
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_FALSE(self);
    EXPECT_TRUE(first);
}

TEST(Event, CallbacksSubscribedDuringInvokeRunFromTheNextOne) {
    Event<> event;
    std::vector<Subscription> added;
    int runs = 0;
    const Subscription adder = event.Subscribe([&] {
        ++runs;
        // The first Invoke counts 1 and adds a callback that has to wait. The second counts the
        // adder and that callback, giving 3, while the one added during it waits again. The size
        // check merely bounds the growth.
        if (added.size() < 3) added.push_back(event.Subscribe([&] { ++runs; }));
    });
    event.Invoke();
    EXPECT_EQ(runs, 1);
    event.Invoke();
    EXPECT_EQ(runs, 3);
}

TEST(Event, ASubscriptionEndsWithItsValueAndMovesWithIt) {
    Event<int> event;
    int total = 0;
    std::optional<Subscription> scoped = event.Subscribe([&](int n) { total += n; });
    Subscription moved = event.Subscribe([&](int n) { total += 10 * n; });
    // Moving hands over the one subscription without adding another: Invoke(1) adds 1 and 10,
    // giving 11. Once scoped is reset, just the 10 is added, giving 21.
    Subscription target = std::move(moved);
    EXPECT_FALSE(moved) << "the moved-from value holds nothing";
    event.Invoke(1);
    EXPECT_EQ(total, 11);
    scoped.reset();
    event.Invoke(1);
    EXPECT_EQ(total, 21);
    target = Subscription();
    EXPECT_TRUE(event.empty()) << "assigning over a subscription ends the old one";
}

// The fault subscriptions exist for: a subscriber that forgot to unsubscribe is gone before the event.
TEST(Event, AGoneSubscriberIsNeverCalled) {
    struct Counter {
        int calls = 0;
        Subscription onTick;
    };
    Event<> tick;
    auto counter = std::make_unique<Counter>();
    // The event holds a bare pointer to the counter. Destroying the counter also destroys its
    // onTick member, which removes the callback before that pointer can be used again.
    counter->onTick = tick.Subscribe([raw = counter.get()] { ++raw->calls; });
    tick.Invoke();
    EXPECT_EQ(counter->calls, 1);
    counter.reset();
    tick.Invoke();  // under AddressSanitizer a stale callback would be a use after free
    EXPECT_TRUE(tick.empty());
}

TEST(Event, AnEventGoneFirstLeavesItsSubscriptionsInactive) {
    // Declared outside the block so that it outlives the event. It must notice that the event is
    // gone, and Unsubscribe must then do nothing.
    Subscription kept;
    {
        Event<> event;
        kept = event.Subscribe([] {});
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    kept.Unsubscribe();
}

TEST(Event, NestedInvokeAndClearDuringInvoke) {
    Event<int> event;
    std::vector<int> seen;
    const Subscription nesting = event.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) event.Invoke(1);
        // Clear runs in the inner Invoke and stops both levels. Without it "other" would add 11
        // from the inner call and 10 from the outer one.
        if (depth == 1) event.Clear();
    });
    const Subscription other = event.Subscribe([&](int depth) { seen.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_TRUE(event.empty());
    EXPECT_FALSE(other);
}

TEST(Event, ACallbackMayDestroyTheEventItRunsIn) {
    auto event = std::make_unique<Event<>>();
    int runs = 0;
    const Subscription first = event->Subscribe([&] {
        ++runs;
        // Destroys the event in the middle of its own Invoke. Unlike Clear, this does not cut the
        // round short: the second callback still runs, so the invoke cannot depend on the event
        // object staying alive.
        event.reset();
    });
    const Subscription second = event->Subscribe([&] { ++runs; });
    event->Invoke();
    EXPECT_EQ(runs, 2) << "the invoke in progress finishes";
    EXPECT_FALSE(first);
}

TEST(Event, AnEmptyCallbackGivesAnEmptySubscription) {
    Event<> event;
    // No callback is stored, so the event stays empty and the Invoke below has nothing to call.
    EXPECT_FALSE(event.Subscribe(nullptr));
    EXPECT_TRUE(event.empty());
    event.Invoke();
}

TEST(SubscriptionKeeper, KeepsSubscriptionsUntilItsObjectIsDestroyed) {
    HeadlessDriver driver;
    Event<> event;
    int runs = 0;
    GameObject* holder = GameObject::Create("button");
    SubscriptionKeeper::Keep(*holder, event.Subscribe([&] { ++runs; }));
    SubscriptionKeeper::Keep(*holder, event.Subscribe([&] { ++runs; }));
    // The second Keep reuses the component added by the first, so an object carries one keeper for
    // any number of subscriptions.
    EXPECT_EQ(holder->GetComponents<SubscriptionKeeper>().size(), 1u);
    event.Invoke();
    EXPECT_EQ(runs, 2);
    Object::Destroy(holder);
    // Destroy takes effect with the frame. The keeper then goes with its object and ends both
    // subscriptions, so the count stays at 2.
    driver.RunFrame();
    event.Invoke();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(event.empty());
}

}  // namespace
