// The one reset of mutable statics: registered resets run in order, a name registers once, and the
// last engine's teardown runs them.
#include "platform/static_resets.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless_driver.h"

using namespace Brisvale::Platform;

namespace {

// At namespace scope because the registered lambdas capture nothing and may run after the test
// that added them has returned.
std::vector<std::string> resets;

TEST(StaticResets, RunInRegistrationOrderAndANameRegistersOnce) {
    StaticResets::Add("StaticResetsTest.first", [] { resets.push_back("first"); });
    StaticResets::Add("StaticResetsTest.second", [] { resets.push_back("second"); });
    // The repeated name replaces the function but keeps its first place, so "first again" still
    // runs before "second".
    StaticResets::Add("StaticResetsTest.first", [] { resets.push_back("first again"); });
    EXPECT_TRUE(StaticResets::Has("StaticResetsTest.second"));
    resets.clear();
    StaticResets::ResetAll();
    EXPECT_EQ(resets, (std::vector<std::string>{"first again", "second"}));
}

TEST(StaticResets, RunWhenTheLastEngineGoesButNotWhileAnotherIsCurrent) {
    StaticResets::Add("StaticResetsTest.counter", [] { resets.push_back("counter"); });
    resets.clear();
    {
        HeadlessDriver outer;
        {
            HeadlessDriver inner;
            // The inner driver is torn down while the outer engine is current, which must not
            // trigger the resets.
            outer.engine().MakeCurrent();
        }
        EXPECT_TRUE(resets.empty()) << "the outer game still runs";
        outer.engine().MakeCurrent();
    }
    // Searched for, not compared as a whole list, since resets registered elsewhere may add
    // entries too.
    EXPECT_NE(std::find(resets.begin(), resets.end(), "counter"), resets.end());
}

}  // namespace
