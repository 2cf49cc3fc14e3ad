// The include check of scripts/test: it fails on an include edge between folders outside its allow
// list, on the engine layer including the game, and on SDL, libcurl or SQLite headers out of place.
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/scratch_folder.h"

namespace {

using Brisvale::Testing::ScratchFolder;

// The outcome of one run of the check. A status of -1 means the command did not exit normally,
// which matches neither the pass nor the fail code.
struct CheckRun {
    int status;
    std::string output;
};

// Runs the check on a tree of one file beside a clean one, with a list allowing the edges given.
CheckRun CheckTree(const std::string& file, const std::string& content, const std::string& allowList) {
    ScratchFolder scratch;
    // This clean header is also the target of the game includes in the cases, so the files they
    // name exist in the tree.
    scratch.Write("src/core/level_manager.h", "#pragma once\n#include \"platform/engine.h\"\n");
    scratch.Write("src/" + file, content);
    // Each list begins by letting any folder include platform; a case adds its own edges below
    // that. An empty list in a case therefore still permits the engine layer.
    const auto allow = scratch.Write("include_edges.txt", "* -> platform\n" + allowList);
    const auto output = scratch / "output.txt";
    // BRISVALE_SOURCE_DIR has to be a string literal for this joining to compile. The paths are
    // quoted against spaces, and 2>&1 comes after the redirect so that errors land in the same
    // file as the report.
    const std::string command = "python3 \"" BRISVALE_SOURCE_DIR "/scripts/check_includes.py\" --root \"" +
                                (scratch / "src").string() + "\" --allow \"" + allow.string() + "\" > \"" +
                                output.string() + "\" 2>&1";
    // std::system returns a wait status, not the exit code, so the code has to be taken out with
    // the macros below.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ScratchFolder::Read(output)};
}

TEST(CheckIncludes, FailsOnEveryIncludeOutsideTheLayersAndPassesTheRest) {
    struct Case {
        const char* what;
        const char* file;
        const char* content;
        const char* allowList;
        bool passes;
        const char* reported;  // a piece of the output when it fails
    };
    // Cases that differ in one thing sit side by side. Listing an edge makes it legal for a game
    // folder such as items, but the same listing does not help platform or server include a game
    // header.
    const Case cases[] = {
        {"engine layer including a game header", "platform/engine.h", "#include \"core/level_manager.h\"\n",
         "", false, "platform includes no game header"},
        {"even when the allow list names the edge", "platform/engine.h",
         "#include \"core/level_manager.h\"\n", "platform -> core\n", false,
         "platform includes no game header"},
        {"desktop layer including a game header", "platform/sdl/window.cpp",
         "#include \"core/level_manager.h\"\n", "", false, "platform includes no game header"},
        {"server including a game header", "server/server.cpp", "#include \"core/level_manager.h\"\n",
         "server -> core\n", false, "server includes no game header"},
        {"a game folder's edge not in the list", "items/item.h", "#include \"core/level_manager.h\"\n", "",
         false, "items -> core"},
        {"a game folder's edge in the list", "items/item.h", "#include \"core/level_manager.h\"\n",
         "items -> core\n", true, ""},
        {"the engine layer used by anyone", "server/server.cpp", "#include \"platform/engine.h\"\n", "", true,
         ""},
        {"SDL outside the desktop layer", "platform/render.cpp", "#include <SDL.h>\n", "", false,
         "<SDL.h> belongs to platform/sdl only"},
        {"SQLite outside the engine layer", "core/store.cpp", "#include <sqlite3.h>\n", "", false,
         "<sqlite3.h> belongs to platform, server only"},
        {"SQLite inside the server's storage", "server/sqlite_connection.cpp", "#include <sqlite3.h>\n", "",
         true, ""},
        {"libcurl inside the engine layer", "platform/http.cpp", "#include <curl/curl.h>\n", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckRun run = CheckTree(c.file, c.content, c.allowList);
        // Python also exits with 1 on an uncaught exception, so the code alone does not prove that
        // a rule was applied; the text looked for below does.
        EXPECT_EQ(run.status, c.passes ? 0 : 1) << run.output;
        if (!c.passes) {
            EXPECT_NE(run.output.find(c.reported), std::string::npos) << run.output;
        }
    }
}

TEST(CheckIncludes, TheProjectItselfPasses) {
    // Without --root and --allow the script falls back on its own defaults. Only standard output
    // is dropped, so errors still appear in the test log.
    const std::string command = "python3 \"" BRISVALE_SOURCE_DIR "/scripts/check_includes.py\" > /dev/null";
    // A wait status of 0 already means a normal exit with code 0, so it needs no unpacking here.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
