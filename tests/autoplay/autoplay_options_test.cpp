// The runner's flags in the --flag=value form the game accepts, and the usage text a user reads.
#include "autoplay/autoplay_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Brisvale::Autoplay {
namespace {

// Checks how --flag=value arguments are split in two, how the result parses, and what the usage
// text contains. SplitInlineValues has to run before ParseAutoplayOptions, and both return their
// error as text. The usage checks look for fragments, so the wording around them may change
// freely.
TEST(AutoplayOptionsTest, FlagsTakeTheirValueAfterAnEqualsSign) {
    struct Case {
        std::vector<std::string_view> args;
        std::vector<std::string_view> split;
        std::string_view error;  // empty: the arguments are good
    };
    // The split falls on the first equals sign, so /a=b stays whole as a value. A word with a
    // single dash, such as -x=1, passes through as it is, and flags that take no value refuse one.
    const std::vector<Case> cases = {
        {{"--level=1", "--runs=3", "--json"}, {"--level", "1", "--runs", "3", "--json"}, ""},
        {{"--resources=/a=b", "--seed", "4"}, {"--resources", "/a=b", "--seed", "4"}, ""},
        {{"--swaps=0,0-1,0;1,1-1,2", "--check"}, {"--swaps", "0,0-1,0;1,1-1,2", "--check"}, ""},
        {{"--record="}, {"--record", ""}, ""},
        {{"-x=1"}, {"-x=1"}, ""},
        {{"--json=1"}, {}, "--json takes no value, not 1"},
        {{"--level=2", "--soak=yes"}, {}, "--soak takes no value, not yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string_view> split;
        EXPECT_EQ(SplitInlineValues(c.args, split), c.error);
        // The rows that expect an error leave the contents of `split` open.
        if (c.error.empty()) {
            EXPECT_EQ(split, c.split);
        }
    }
}

TEST(AutoplayOptionsTest, TheSplitArgumentsParseAsTheSpacedOnes) {
    std::vector<std::string_view> split;
    ASSERT_EQ(SplitInlineValues({"--level=2-3", "--policy=random", "--runs=5", "--resources=res"}, split),
              "");
    AutoplayOptions options;
    ASSERT_EQ(ParseAutoplayOptions(split, options), "");
    // A range includes both ends, so 2-3 gives levels 2 and 3.
    EXPECT_EQ(options.levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(options.policy, Policy::Random);
    EXPECT_EQ(options.runs, 5);
    EXPECT_EQ(options.resources, "res");
}

TEST(AutoplayOptionsTest, HelpIsNoErrorAndTheUsageNamesTheExitStatusesAndTheResources) {
    AutoplayOptions options;
    EXPECT_EQ(ParseAutoplayOptions({"--help"}, options), "");
    EXPECT_TRUE(options.help);
    for (std::string_view part : {"--resources", "$BRISVALE_RESOURCES", "--flag=value", "Exit status: 0",
                                  "; 1 ", "; 2 bad arguments", "--check --level L", "--soak"})
        EXPECT_NE(AutoplayUsage.find(part), std::string_view::npos) << part;
}

}  // namespace
}  // namespace Brisvale::Autoplay
