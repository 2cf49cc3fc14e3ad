// Swap lists as text: cells with negative coordinates, the trailing ';' of the replay files, and the
// errors that name the bad swap.
#include "soak/swap_list.h"

#include <gtest/gtest.h>

namespace Brisvale::Soak {
namespace {

// Checks SwapList::Parse against expected cells and SwapList::Format against expected text, using
// tables of short lists. Empty text is a valid list without swaps, not an error.
TEST(SwapList, ReadsWhatItWrites) {
    struct Case {
        const char* text;
        std::vector<ScriptedSwap> swaps;
        const char* written;
    };
    // In "0,7--1,7" the first '-' after the 7 separates the cells and the second is the sign of
    // -1.
    const Case cases[] = {
        {"", {}, ""},
        {"3,3-2,3", {{{3, 3}, {2, 3}}}, "3,3-2,3"},
        {"0,7--1,7;4,0-4,-1;", {{{0, 7}, {-1, 7}}, {{4, 0}, {4, -1}}}, "0,7--1,7;4,0-4,-1"},
        {"-1,2-0,2;12,10-12,11", {{{-1, 2}, {0, 2}}, {{12, 10}, {12, 11}}}, "-1,2-0,2;12,10-12,11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto swaps = SwapList::Parse(c.text, error);
        ASSERT_TRUE(swaps) << error;
        // Stops the test on a size mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(swaps->size(), c.swaps.size());
        for (size_t i = 0; i < swaps->size(); ++i) {
            EXPECT_EQ((*swaps)[i].from, c.swaps[i].from);
            EXPECT_EQ((*swaps)[i].to, c.swaps[i].to);
        }
        EXPECT_EQ(SwapList::Format(*swaps), c.written);
    }
}

// One bad swap refuses the whole list, even after a good one. A single closing ';' is allowed, but
// ";;" leaves an empty swap.
TEST(SwapList, NamesTheSwapThatIsNotOne) {
    for (const char* text : {"3,3", "3,3-2", "a,1-2,1", "1,1-2,1;;", "1,1-2,1;1,1+2,1", "1,1-2,1x"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(SwapList::Parse(text, error));
        EXPECT_NE(error.find("is not c1,r1-c2,r2"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Brisvale::Soak
