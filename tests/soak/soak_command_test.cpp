// The board checks of brisvale-autoplay as a command: a clean replay, a soak's summary, and the errors
// of bad arguments.
#include "soak/soak_command.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/debug_log.h"

namespace Brisvale::Soak {
namespace {

// Hands argument lists to SoakCommand::Run inside the test process and checks the exit code and
// the text written to two string streams. RunCommand is the shared path: it collects code, out and
// err into one Outcome for the test to compare. A replay or soak that finds nothing gives 0 and
// reports on out, while unusable arguments give 2 with the reason on err.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome RunCommand(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = SoakCommand::Run(args, out, err);
    // The quiet setting is shared by the whole process, so it is put back to off here whatever the
    // run left it at.
    Platform::Debug::SetQuiet(false);
    return {code, out.str(), err.str()};
}

TEST(SoakCommand, HandlesOnlyItsModes) {
    EXPECT_TRUE(SoakCommand::Handles({"--level", "1", "--check", "--swaps", "1,1-2,1"}));
    // --check does not select this command by itself; it takes --swaps next to it, whereas --soak
    // is enough alone.
    EXPECT_FALSE(SoakCommand::Handles({"--level", "1", "--check"}));
    EXPECT_TRUE(SoakCommand::Handles({"--soak"}));
    EXPECT_FALSE(SoakCommand::Handles({"--dump", "--level", "1"}));
}

TEST(SoakCommand, ACleanReplayExitsZero) {
    const Outcome outcome = RunCommand({"--check", "--level", "5", "--seed", "58", "--pause", "75", "--swaps",
                                        "1,3-1,4;0,8-1,8;3,7-4,7;1,6-1,7;2,5-3,5"});
    EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out, "clean: 5 swaps played\n");
}

TEST(SoakCommand, ASoakPrintsItsTotals) {
    const Outcome outcome =
        RunCommand({"--soak", "--levels", "1,7", "--games", "2", "--turns", "5", "--seed", "3"});
    EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    // Two games of five turns give 10 only if neither game ends its level early.
    EXPECT_NE(outcome.out.find("games 2, turns 10, failures 0"), std::string::npos) << outcome.out;
}

TEST(SoakCommand, BadArgumentsExitTwoWithTheReason) {
    struct Case {
        std::vector<std::string_view> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--check", "--soak"}, "give one of --check and --soak"},
        {{"--check", "--seed", "1"}, "--check needs --level"},
        {{"--check", "--level", "1", "--swaps", "1,1"}, "is not c1,r1-c2,r2"},
        {{"--check", "--level", "99", "--swaps", ""},
         "level 99 cannot be loaded: Levels/Level_99: no description of level 99"},
        {{"--soak", "--levels", "1,x"}, "--levels takes all or level numbers"},
        {{"--soak", "--games"}, "--games needs a value"},
        {{"--soak", "--pause", "-3"}, "--pause is out of range"},
        {{"--soak", "--fast"}, "unknown argument --fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const Outcome outcome = RunCommand(c.args);
        EXPECT_EQ(outcome.code, 2);
        // Only a fragment is compared, so the message may also name the offending swap.
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace Brisvale::Soak
