// How close a new piece's colour comes to a run, from the colours around its cell.
#include "blocks/colours_around.h"

#include <gtest/gtest.h>

namespace Brisvale::Scripts::Blocks {
namespace {

TEST(ColoursAroundTest, MatchCountWeighsBelowThenEachSide) {
    constexpr std::optional<int> none;
    struct Case {
        const char* name;
        ColoursAround around;
        int expected;
    };
    // A side's first cell that matches sets the count to 1 instead of adding to it, while a match
    // in the cell beyond adds one. For colour 1, {1, 1} below gives 2; a side of {1, none} then
    // brings it back to 1, but a side of {0, 1} raises it to 3.
    const Case cases[] = {
        {"nothing around", {{none, none}, {{{none, none}, {none, none}, {none, none}}}}, 0},
        {"two below", {{1, 1}, {{{none, none}, {none, none}, {none, none}}}}, 2},
        {"two below, then a side neighbour starts the count again at one",
         {{1, 1}, {{{1, none}, {0, 0}, {none, none}}}},
         1},
        {"a side neighbour and the cell beyond it", {{none, none}, {{{0, 0}, {1, 1}, {none, none}}}}, 2},
        {"only the cell beyond a side neighbour adds", {{1, 1}, {{{none, none}, {0, 1}, {none, none}}}}, 3},
        {"other colours", {{0, 2}, {{{3, 4}, {0, 0}, {2, 2}}}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.around.MatchCount(1), c.expected) << c.name;
}

}  // namespace
}  // namespace Brisvale::Scripts::Blocks
