/*
 * Runs command lines through the desktop option parser and checks the options or the error that
 * come back. A small helper builds the argument list and gathers the result, the filled options
 * and the error text in one value, so that a case is a single call. One test covers accepted
 * lines, with values given after a space or an equals sign, and what is left when a flag is
 * absent. The other walks a table of refused lines and checks the wording and shape of each error.
 */
#include "platform/desktop_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Brisvale::Platform;

namespace {

struct Parsed {
    bool ok;
    DesktopOptions options;
    std::string error;
};

Parsed Parse(std::vector<const char*> args) {
    // The parser expects the program's name first, as in argv. The list is taken by value, so the
    // caller's table is not changed.
    args.insert(args.begin(), "brisvale");
    Parsed p;
    p.ok = DesktopOptions::Parse(static_cast<int>(args.size()), args.data(), p.options, p.error);
    return p;
}

TEST(DesktopOptions, ReadsEveryFlagInBothForms) {
    Parsed p = Parse({"--level", "12", "--seed=-7", "--data-dir", "/tmp/save", "--resources=/tmp/res",
                      "--landscape", "--screenshot", "shot.png", "--frames=30", "--language", "Korean",
                      "--backend", "http://127.0.0.1:8080/", "--offline-services"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.level, 12);
    EXPECT_EQ(p.options.seed, -7);
    EXPECT_EQ(p.options.dataDir, "/tmp/save");
    EXPECT_EQ(p.options.resourcesDir, "/tmp/res");
    EXPECT_TRUE(p.options.landscape);
    EXPECT_EQ(p.options.screenshotPath, "shot.png");
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.language, "Korean");
    EXPECT_EQ(p.options.backendUrl, "http://127.0.0.1:8080/");
    EXPECT_TRUE(p.options.offlineServices);
    EXPECT_FALSE(p.options.help);

    Parsed none = Parse({});
    ASSERT_TRUE(none.ok);
    // Level 0 stands for no level given, which is why an explicit "--level 0" is refused below. A
    // seed may be negative, so its absence is kept as an empty optional instead of a special
    // number.
    EXPECT_EQ(none.options.level, 0);
    EXPECT_FALSE(none.options.seed.has_value());
    EXPECT_TRUE(none.options.screenshotPath.empty());
    EXPECT_TRUE(none.options.backendUrl.empty());
    EXPECT_FALSE(none.options.offlineServices);
    EXPECT_TRUE(Parse({"--help"}).options.help);
    // A replay may go with a screenshot, but not with a level or a seed, as the table below shows.
    EXPECT_EQ(Parse({"--replay", "run.json", "--screenshot", "x.png", "--frames", "9"}).options.replayPath,
              "run.json");
}

TEST(DesktopOptions, RefusesUnknownFlagsAndBadValuesWithOneLine) {
    // The error is a part of the expected text, not all of it. A flag that needs a value takes the
    // next argument even when that looks like a flag: "--level --seed 4" fails on the value
    // "--seed".
    struct Case {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"level", "3"}, "unknown option \"level\""},
        {{"--level"}, "--level needs a level number"},
        {{"--level", "0"}, "bad value for --level: \"0\""},
        {{"--level", "3x"}, "bad value for --level: \"3x\""},
        {{"--level", "99999999999"}, "bad value for --level"},
        {{"--seed", "one"}, "bad value for --seed: \"one\""},
        {{"--level", "--seed", "4"}, "bad value for --level: \"--seed\""},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--screenshot", "x.png"}, "--screenshot needs --frames N"},
        {{"--frames", "10"}, "--frames only goes with --screenshot"},
        {{"--screenshot", "x.png", "--frames", "0"}, "bad value for --frames: \"0\""},
        {{"--landscape=yes"}, "bad value for --landscape"},
        {{"--language"}, "--language needs a language name"},
        {{"--screenshot", "x.jpg", "--frames", "5"}, "give a name ending in .png, not \"x.jpg\""},
        {{"--backend"}, "--backend needs an address"},
        {{"--offline-services=1"}, "bad value for --offline-services"},
        {{"--replay"}, "--replay needs a file name"},
        {{"--replay", "run.json", "--level", "2"}, "--replay plays the level and seed of its file"},
        {{"--replay", "run.json", "--seed", "2"}, "--replay plays the level and seed of its file"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok) << c.error;
        EXPECT_NE(p.error.find(c.error), std::string::npos) << "got: " << p.error;
        // The message must fit on one line and start with the program's name.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
        EXPECT_TRUE(p.error.starts_with("brisvale: ")) << p.error;
    }
}

}  // namespace
