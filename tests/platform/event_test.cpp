// Contract of static events: add order, removal and addition while invoking, owners and tokens.
#include "platform/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brisvale::Platform;

namespace {

TEST(Event, CallbacksRunInAddOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::pair<int, std::string>> calls;
    event.Add([&](int n, const std::string& s) { calls.emplace_back(n, s); }, &calls);
    event.Add([&](int n, const std::string& s) { calls.emplace_back(n + 1, s); }, &calls);
    event.Invoke(3, "x");
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::string>>{{3, "x"}, {4, "x"}}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, RemovalDuringInvokeIsSafeAndTakesEffectAtOnce) {
    Event<> event;
    std::vector<std::string> calls;
    Event<>::Token self, later;
    event.Add([&] { calls.push_back("first"); }, &calls);
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self);
        event.Remove(later);
    });
    later = event.Add([&] { calls.push_back("later"); });
    event.Add([&] { calls.push_back("last"); }, &calls);
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "last", "first", "last"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, CallbacksAddedDuringInvokeRunFromTheNextOne) {
    Event<> event;
    int added = 0;
    int runs = 0;
    event.Add(
        [&] {
            ++runs;
            if (added++ < 3) event.Add([&] { ++runs; }, &runs);
        },
        &runs);
    event.Invoke();
    EXPECT_EQ(runs, 1);
    event.Invoke();
    EXPECT_EQ(runs, 3);
}

TEST(Event, AnOwnerRemovesAllItsCallbacksAtOnce) {
    Event<int> event;
    int total = 0;
    int owner = 0;
    event.Add([&](int n) { total += n; }, &owner);
    event.Add([&](int n) { total += 10 * n; }, &owner);
    const auto kept = event.Add([&](int n) { total += 100 * n; });
    event.RemoveAll(&owner);
    event.Invoke(1);
    EXPECT_EQ(total, 100);
    event.Remove(kept);
    EXPECT_TRUE(event.empty());
}

TEST(Event, NestedInvokeAndClearDuringInvoke) {
    Event<int> event;
    std::vector<int> seen;
    event.Add(
        [&](int depth) {
            seen.push_back(depth);
            if (depth == 0) event.Invoke(1);
            if (depth == 1) event.Clear();
        },
        &seen);
    event.Add([&](int depth) { seen.push_back(10 + depth); }, &seen);
    event.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_TRUE(event.empty());
}

TEST(Event, TokensOfOneEventNeverRemoveAnothersCallbacks) {
    Event<> first, second;
    int calls = 0;
    const auto token = first.Add([&] { ++calls; });
    const auto other = second.Add([&] { ++calls; });
    second.Remove(token);
    second.Invoke();
    EXPECT_EQ(calls, 1);
    first.Remove(other);
    first.Invoke();
    EXPECT_EQ(calls, 2);
}

TEST(Event, AnEmptyCallbackIsNotAdded) {
    Event<> event;
    EXPECT_FALSE(event.Add(nullptr));
    EXPECT_TRUE(event.empty());
    event.Invoke();
}

}  // namespace
