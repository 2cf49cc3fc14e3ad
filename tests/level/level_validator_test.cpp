// The level validator: exit status, one line per fault with the file as given, and the authored files.
#include "level/level_validator.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "level/temp_resources.h"

namespace Brisvale::Scripts::Level {
namespace {

using Tests::TempResources;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

RunResult RunValidator(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = LevelValidator::Run(args, out, err);
    return {status, out.str(), err.str()};
}

constexpr const char* GoodLevel = R"({"version": 1, "limitType": "MOVES", "limit": 9, "stars": [1, 2, 3],
    "targets": [{"type": "Stars", "count": 1}], "fields": [{"maxRows": 1, "maxCols": 2, "blocks": ["o o"]}]})";

TEST(LevelValidatorTest, AuthoredResourcesAreValid) {
    std::vector<std::string> args{"validate"};
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BRISVALE_RESOURCE_DIR) / "Levels"))
        if (entry.path().extension() == ".json") args.push_back(entry.path().string());
    ASSERT_GE(args.size(), 5u);
    RunResult result = RunValidator(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
}

TEST(LevelValidatorTest, PrintsEveryFaultWithTheFileAsGiven) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    resources.Write("good/Level_1.json", GoodLevel);
    resources.Write("bad/Level_2.json",
                    R"({"version": 1, "limitType": "MOVES", "limit": "9", "stars": [1, 2, 3],
        "targets": [{"type": "Moon"}], "fields": [{"maxRows": 1, "maxCols": 2, "blocks": ["o"]}]})");
    resources.Write("bad/TargetLevel2.json", R"({"version": 1, "targets": [{"type": "Stars", "count": 9}]})");
    resources.Write("bad/Level_3.json", "{\"version\": 1,\n\"limit\": ]");
    std::string good = (resources.Root() / "good/Level_1.json").string();
    std::string bad = (resources.Root() / "bad/Level_2.json").string();
    std::string targets = (resources.Root() / "bad/TargetLevel2.json").string();
    std::string syntax = (resources.Root() / "bad/Level_3.json").string();

    RunResult ok = RunValidator({"validate", good});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");

    RunResult broken = RunValidator({"validate", good, bad, targets, syntax, "missing.json"});
    EXPECT_EQ(broken.status, 1);
    std::istringstream lines(broken.out);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    ASSERT_EQ(printed.size(), 6u) << broken.out;
    EXPECT_EQ(printed[0], bad + ": $.limit: expected an integer, found a string");
    EXPECT_EQ(printed[1], bad + ": $.targets[0].type: unknown target \"Moon\"");
    EXPECT_EQ(printed[2], bad + ": $.fields[0].blocks[0]: expected 2 cells (maxCols), found 1");
    EXPECT_EQ(printed[3], targets + ": $.targets[0].count: a Stars target counts 1 to 3 stars");
    EXPECT_TRUE(printed[4].starts_with(syntax + ": $: invalid JSON at line 2, column 10: ")) << printed[4];
    EXPECT_EQ(printed[5], "missing.json: $: cannot read the file");
}

TEST(LevelValidatorTest, ResourcesFolderCanBeNamed) {
    TempResources resources;
    resources.Write("Level_1.json", GoodLevel);
    std::string level = (resources.Root() / "Level_1.json").string();
    RunResult withoutCatalogue = RunValidator({"validate", "--resources", resources.Root().string(), level});
    EXPECT_EQ(withoutCatalogue.status, 1);
    EXPECT_TRUE(withoutCatalogue.out.starts_with(
        "Levels/TargetEditorScriptable: $: the target catalogue is missing"));
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    EXPECT_EQ(RunValidator({"validate", "--resources", resources.Root().string(), level}).status, 0);
}

TEST(LevelValidatorTest, BadUsage) {
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"validate"},
                                                                  {"check", "a.json"},
                                                                  {"validate", "--resources"},
                                                                  {"validate", "--resources", "dir"}}) {
        RunResult result = RunValidator(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "usage: brisvale-level validate [--resources DIR] FILE...\n");
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
