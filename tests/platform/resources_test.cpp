// Stored resources from a scratch root: lookup by path, parse errors, paths that try to leave the root.
#include "platform/resources.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "platform/scratch_folder.h"

using namespace Brisvale::Platform;
using Brisvale::Testing::ScratchFolder;

namespace {

// The root in Resources is shared by the whole process, so each test swaps in its own and puts the
// old one back. The destructor body runs before the members are destroyed, so the root stops
// pointing into the scratch folder before that folder is removed.
class ResourcesTest : public testing::Test {
protected:
    ResourcesTest() : previousRoot(Resources::Root()) { Resources::SetRoot(folder / "resources"); }
    ~ResourcesTest() override { Resources::SetRoot(previousRoot); }

    // Places files under the root. A test that needs a file beside the root calls folder.Write
    // directly instead.
    std::filesystem::path Write(std::string_view name, std::string_view content) {
        return folder.Write("resources/" + std::string(name), content);
    }

    ScratchFolder folder;
    std::filesystem::path previousRoot;
};

TEST_F(ResourcesTest, LoadsTextAndJsonByPathWithoutExtension) {
    Write("Levels/Level_1.json", R"({"limit": 20})");
    Write("Localization/English.txt", "82: Free\n");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Localization/English"), "82: Free\n");
    std::optional<JsonNode> level = Resources::LoadJson("Levels/Level_1");
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["limit"].AsInt(), 20);
    EXPECT_EQ(Resources::Locate("Levels/Level_1"), folder / "resources" / "Levels" / "Level_1.json");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, JsonIsPreferredOverText) {
    Write("Scriptable/WinReward.json", "5");
    Write("Scriptable/WinReward.txt", "text");
    EXPECT_EQ(Resources::LoadText("Scriptable/WinReward"), "5");
}

TEST_F(ResourcesTest, MissingResourcesAreNullWithoutALine) {
    Write("Levels/Level_1.json", "{}");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("Levels/Level_2"));
    EXPECT_FALSE(Resources::LoadJson("Levels/Level_2"));
    // Levels exists here, but as a folder, and a folder does not count as a resource.
    EXPECT_FALSE(Resources::LoadJson("Levels"));
    EXPECT_FALSE(Resources::Locate("Nothing/Here"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, AFileThatDoesNotParseIsReportedWithItsPositionAndTreatedAsMissing) {
    std::filesystem::path file =
        Write("Levels/Level_3.json", "{\n  \"limit\": 20,\n  \"stars\": [1, 2,\n}\n");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("Levels/Level_3"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsError(file.string() + ": line 4, column 1: ")) << log.Lines()[0].text;
    // The text itself still loads: only the JSON reading fails.
    EXPECT_TRUE(Resources::LoadText("Levels/Level_3"));
}

TEST_F(ResourcesTest, PathsThatWouldLeaveTheRootAreRefused) {
    // Lies next to the root, where ../secret would really find it. Without this file a path that
    // escaped would look the same as a missing one.
    folder.Write("secret.json", R"({"leaked": true})");
    Write("Levels/Level_1.json", "{}");
    const char* refused[] = {
        "../secret", "Levels/../../secret", "..", "Levels/..", "/etc/passwd", "Levels\\..\\..\\secret", "",
    };
    for (const char* path : refused) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson(path)) << path;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_TRUE(log.ContainsError("refused the path")) << path;
    }
    LogCapture log;
    // The length is given because a plain literal would end at the NUL and name the existing
    // Level_1: 14 characters, the NUL and the x make 16.
    EXPECT_FALSE(Resources::LoadJson(std::string_view("Levels/Level_1\0x", 16)));
    EXPECT_TRUE(log.ContainsError("refused the path"));
    EXPECT_TRUE(Resources::List("..").empty());
}

TEST_F(ResourcesTest, DotsInsideNamesAreFine) {
    Write("Levels/Level..1.json", "{}");
    Write("Levels/Level_1.json", "{}");
    EXPECT_TRUE(Resources::LoadJson("Levels/Level..1"));
    EXPECT_TRUE(Resources::LoadJson("./Levels/./Level_1"));
}

TEST_F(ResourcesTest, ListGivesLoadableResourcesOfAFolderSortedByName) {
    for (const char* name : {"Level_1.json", "Level_10.json", "Level_2.json", "Level_3.txt", "Level_3.json",
                             "Level_4.md", "Other.json", "Level_5/inner.json"})
        Write(std::string("Levels/") + name, "{}");
    using List = std::vector<std::string>;
    // Order is by characters, so Level_10 precedes Level_2. Level_3 has two files but one entry,
    // the .md file is left out, and the folder Level_5 is neither listed nor entered.
    EXPECT_EQ(Resources::List("Levels", "Level_"),
              (List{"Levels/Level_1", "Levels/Level_10", "Levels/Level_2", "Levels/Level_3"}));
    EXPECT_EQ(Resources::List("Levels/", "O"), (List{"Levels/Other"}));
    // An empty folder name means the root itself, although an empty path is refused when loading.
    // Levels matches the prefix but is a folder.
    EXPECT_EQ(Resources::List("", "Lev"), List{});
    EXPECT_EQ(Resources::List("Missing"), List{});
    Write("Top.txt", "");
    EXPECT_EQ(Resources::List(""), (List{"Top"}));
}

TEST_F(ResourcesTest, AnEmptyRootMeansTheEnvironmentOrTheSourceTree) {
    const char* old = std::getenv("BRISVALE_RESOURCES");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv or
    // unsetenv has run.
    std::optional<std::string> previous = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("BRISVALE_RESOURCES", (folder / "elsewhere").c_str(), 1);
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), folder / "elsewhere");
    unsetenv("BRISVALE_RESOURCES");
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), std::filesystem::path(BRISVALE_RESOURCE_DIR));
    // Nothing is needed when the variable was absent at the start, since unsetenv has already left
    // it so.
    if (previous) setenv("BRISVALE_RESOURCES", previous->c_str(), 1);
}

}  // namespace
