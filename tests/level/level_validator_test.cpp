// The level validator: exit status, one line per fault with the file as given, the faults of small bad
// files, the target list a level without targets needs, and the authored files.
#include "level/level_validator.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "level/board_level_checks.h"
#include "level/temp_resources.h"
#include "system/record_reader.h"

namespace Brisvale::Scripts::Level {
namespace {

using System::RecordReader;
using Tests::TempResources;

// What one run leaves behind. The two streams are kept apart because faults are expected on out
// and wrong usage on err.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the validator inside the test process, with string streams in place of the console. The
// arguments start at the command word; there is no program name in front.
RunResult RunValidator(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = LevelValidator::Run(args, out, err);
    return {status, out.str(), err.str()};
}

// Carries its own "targets", so it needs no target list beside it and can be written alone under
// any folder.
constexpr const char* GoodLevel = R"({"version": 1, "limitType": "MOVES", "limit": 9, "stars": [1, 2, 3],
    "targets": [{"type": "Stars", "count": 1}], "fields": [{"maxRows": 1, "maxCols": 4, "blocks": ["o o o o"]}]})";

// Reads the game's own resource folder, so a fault in an authored level fails this test with the
// validator's line shown as the difference.
TEST(LevelValidatorTest, AuthoredResourcesAreValid) {
    std::vector<std::string> args{"validate"};
    // The iterator does not go down into subfolders, so only files directly in Levels are named
    // here. Their order is unspecified, which does no harm as the expected output is empty.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BRISVALE_RESOURCE_DIR) / "Levels"))
        if (entry.path().extension() == ".json") args.push_back(entry.path().string());
    // The word "validate" is one of the five, so at least four JSON files must have been found
    // before a silent run proves something.
    ASSERT_GE(args.size(), 5u);
    RunResult result = RunValidator(args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
}

TEST(LevelValidatorTest, PrintsEveryFaultWithTheFileAsGiven) {
    TempResources resources;
    // Target types are looked up in this catalogue: through it Stars is known and "Moon" is
    // reported as unknown.
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    resources.Write("good/Level_1.json", GoodLevel);
    // Three separate faults: the limit is a string, the target type is unknown, and the row has
    // one cell where maxCols says 4. All three must be printed, so reading has to go on after the
    // first.
    resources.Write("bad/Level_2.json",
                    R"({"version": 1, "limitType": "MOVES", "limit": "9", "stars": [1, 2, 3],
        "targets": [{"type": "Moon"}], "fields": [{"maxRows": 1, "maxCols": 4, "blocks": ["o"]}]})");
    // It has no limit, stars or fields, yet the only fault expected is the count of 9: the file is
    // held to the rules of a target list, not to those of a level.
    resources.Write("bad/TargetLevel2.json", R"({"version": 1, "targets": [{"type": "Stars", "count": 9}]})");
    resources.Write("bad/Level_3.json", "{\"version\": 1,\n\"limit\": ]");
    std::string good = (resources.Root() / "good/Level_1.json").string();
    std::string bad = (resources.Root() / "bad/Level_2.json").string();
    std::string targets = (resources.Root() / "bad/TargetLevel2.json").string();
    std::string syntax = (resources.Root() / "bad/Level_3.json").string();

    RunResult ok = RunValidator({"validate", good});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");

    // Five files give six lines in the order of the arguments: none for the good one, three for
    // the bad level, then one each for the target list, the syntax error and the missing file. A
    // file that cannot be read does not end the run.
    RunResult broken = RunValidator({"validate", good, bad, targets, syntax, "missing.json"});
    EXPECT_EQ(broken.status, 1);
    std::istringstream lines(broken.out);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    // Must stop the test on a wrong count, since the lines below index printed up to 5.
    ASSERT_EQ(printed.size(), 6u) << broken.out;
    EXPECT_EQ(printed[0],
              bad + ": $.limit: \"limit\" must be a whole number between 1 and 9999, found the string \"9\"");
    EXPECT_EQ(printed[1], bad + ": $.targets[0].type: unknown target \"Moon\"");
    EXPECT_EQ(printed[2], bad + ": $.fields[0].blocks[0]: expected 4 cells (maxCols), found 1");
    EXPECT_EQ(printed[3], targets + ": $.targets[0].count: a Stars target counts 1 to 3 stars");
    // Only the start is compared; what follows the last colon is left open.
    EXPECT_TRUE(printed[4].starts_with(syntax + ": $: invalid JSON at line 2, column 10: ")) << printed[4];
    EXPECT_EQ(printed[5], "missing.json: $: no such file");
}

// A level file of its own with one field, the game's catalogue, the validator's checks registered as the
// program has them.
class LevelValidatorFaultsTest : public ::testing::Test {
protected:
    // The catalogue and the block files are in place before the checks are registered and before a
    // test validates its first level.
    LevelValidatorFaultsTest() {
        resources.CopyFromGame("Levels/TargetEditorScriptable.json");
        for (const char* block : {"SolidBlock", "JellyBlock"})
            resources.CopyFromGame("Blocks/" + std::string(block) + ".json");
        BoardLevelChecks::Register();
    }
    // Registered checks would outlast this fixture, so they are taken out again for the tests that
    // run after it.
    ~LevelValidatorFaultsTest() override { BoardLevelChecks::Unregister(); }

    // Puts the comma after members itself, so members must not be empty and must not end in a
    // comma; either would make the JSON invalid. The result has exactly one field.
    static std::string Level(const std::string& members, const std::string& field) {
        return R"({"version": 1, "limitType": "MOVES", "stars": [1, 2, 3], )" + members + R"(, "fields": [)" +
               field + "]}";
    }

    // Writes the files, validates the first, and gives what is printed with the folder's path cut.
    std::vector<std::string> Faults(const std::vector<std::pair<std::string, std::string>>& files) {
        // Files of earlier calls in the same test stay in the folder unless a later call writes
        // the same name.
        for (const auto& [name, text] : files) resources.Write("levels/" + name, text);
        const std::string folder = (resources.Root() / "levels").string() + "/";
        // Only the first file is named on the command line, so files must not be empty. The others
        // are merely written, for the validator to find on its own.
        RunResult result = RunValidator({"validate", folder + files.front().first});
        std::vector<std::string> lines;
        std::istringstream printed(result.out);
        for (std::string line; std::getline(printed, line);) {
            // Cuts the folder only at the start of a line, so the cases can state file names
            // relative to it, including those under Targets/.
            if (line.starts_with(folder)) line.erase(0, folder.size());
            lines.push_back(line);
        }
        // Checked for every case that uses this helper: the status is 1 exactly when at least one
        // fault is printed, and faults never go to err.
        EXPECT_EQ(result.status, lines.empty() ? 0 : 1);
        EXPECT_EQ(result.err, "");
        return lines;
    }

    // As a member it exists before the constructor's body copies files into it, and it is
    // destroyed only after the destructor's body has unregistered the checks.
    TempResources resources;
};

TEST_F(LevelValidatorFaultsTest, EachBadFileReportsItsOwnFaultsOnly) {
    // A field without faults, for the cases whose fault lies elsewhere in the level.
    const std::string field3x3 = R"({"maxRows": 3, "maxCols": 3, "blocks": ["o o o", "o o o", "o o o"]})";
    const std::string targets = R"("limit": 20, "targets": [{"type": "Stars", "count": 1}])";
    // Cells in the messages are written column first: "q" is the third token of the first row, so
    // it is reported as cell [2, 0].
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> faults;
    };
    // When a size is unusable, the rows themselves supply it. With maxRows 0 the two rows of
    // blocks still give "3 columns, 2 rows", so enter point [7, 0] is found outside; with maxCols
    // "three" the first row gives 3, so the second row, with 2 cells, is short. The nested case
    // ends at the first level too deep, with one line and not one for each bracket. The last case
    // is one byte over the limit: 4194304 + 1 = 4194305.
    const std::vector<Case> cases = {
        {"good", Level(targets, field3x3), {}},
        {"an unknown block kind is not also a token missing from the legend",
         Level(
             targets,
             R"({"maxRows": 2, "maxCols": 3, "legend": {"x": ["NoSuchKind"]}, "blocks": ["o x o", "o o o"]})"),
         {R"(Level_3.json: $.fields[0].legend.x[0]: unknown block kind "NoSuchKind")"}},
        {"a bad maxRows leaves the field's other faults reported",
         Level(targets,
               R"({"maxRows": 0, "maxCols": 3, "blocks": ["o o q", "o o o"], "items": ["Z _ _", "_ _ _"],
                            "enterPoints": [[7, 0]], "colour": 1})"),
         {"Level_3.json: $.fields[0].maxRows: must be between 1 and 9",
          R"(Level_3.json: $.fields[0].blocks[0]: cell [2, 0]: token "q" is not in the legend)",
          R"(Level_3.json: $.fields[0].items[0]: cell [0, 0]: unknown piece token "Z")",
          "Level_3.json: $.fields[0].enterPoints[0]: cell [7, 0] is outside the field (3 columns, 2 rows)",
          R"(Level_3.json: $.fields[0]: unknown member "colour")"}},
        {"a bad maxCols too",
         Level(targets, R"({"maxRows": 2, "maxCols": "three", "blocks": ["o o o", "o o"]})"),
         {R"(Level_3.json: $.fields[0].maxCols: "maxCols" must be a whole number between 1 and 9, found the string "three")",
          "Level_3.json: $.fields[0].blocks[1]: expected 3 cells (maxCols), found 2"}},
        {"a limit that is no whole number",
         Level(R"("limit": 20.5, "targets": [{"type": "Stars", "count": 1}])", field3x3),
         {R"(Level_3.json: $.limit: "limit" must be a whole number between 1 and 9999, found 20.5)"}},
        {"a field without a cell",
         Level(targets, R"({"maxRows": 2, "maxCols": 2, "blocks": [". .", ". ."]})"),
         {R"(Level_3.json: $.fields[0].blocks: the field has no cell: every token is ".")"}},
        {"a field too small for any move",
         Level(targets, R"({"maxRows": 2, "maxCols": 2, "blocks": ["o o", "o o"]})"),
         {"Level_3.json: $.fields[0].blocks: the field is too small for any move: a swap that makes a run of "
          "three needs three cells in a line and a fourth beside them"}},
        {"an empty file", "", {"Level_3.json: $: the file is empty"}},
        {"a member given twice",
         R"({"version": 1, "version": 2})",
         {R"(Level_3.json: $.version: member "version" is given twice)",
          "Level_3.json: $.version: version 2 is newer than the supported version 1"}},
        {"nested deeper than a level needs",
         std::string(100'000, '['),
         {"Level_3.json: $[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: arrays and objects are nested "
          "deeper than 16 levels"}},
        {"larger than a level may be",
         std::string(RecordReader::MaxBytes + 1, ' '),
         {"Level_3.json: $: the file has 4194305 bytes; a stored record may have at most 4194304 (4 MB)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are compared whole, so a missing line, an extra line or a changed order fails
        // the case.
        EXPECT_EQ(Faults({{"Level_3.json", c.text}}), c.faults);
    }
}

// The loader reads the target list of a level without "targets" from Targets/TargetLevel<N>: the
// validator reads it from beside the level file, with the same reader.
TEST_F(LevelValidatorFaultsTest, ALevelWithoutTargetsNeedsItsTargetList) {
    // Names its target and sub-targets but has no "targets" member, which is what makes the target
    // list necessary.
    const std::string level = Level(R"("limit": 20, "target": "Stars", "subTargets": [{"count": 1}])",
                                    R"({"maxRows": 1, "maxCols": 4, "blocks": ["o o o o"]})");
    // Without its closing brace.
    const std::string storeLevel =
        R"({"limitType": "MOVES", "limit": 20, "stars": [1, 2, 3], "target": "Stars",
        "subTargets": [{"count": 1}], "fields": [{"maxRows": 1, "maxCols": 4, "blocks": ["o o o o"]}])";
    struct Case {
        const char* name;
        // The cases share one folder, so each level that looks for a list has a number of its own;
        // a second Level_4 would find the list left by the first case.
        std::vector<std::pair<std::string, std::string>> files;  // the level first
        std::vector<std::string> faults;
    };
    // In the broken list the repeated member is reported before the unknown "Moon", although it
    // stands in the later target. In the older store the first level is given its own "targets"
    // and passes; the second is levels[1], counted from 0, and so looks for the list of level 2.
    const std::vector<Case> cases = {
        {"with its list",
         {{"Level_4.json", level},
          {"Targets/TargetLevel4.json", R"({"version": 1, "targets": [{"type": "Stars", "count": 2}]})"}},
         {}},
        {"without its list",
         {{"Level_5.json", level}},
         {R"(Level_5.json: $: level 5 has no "targets" member and no target list Targets/TargetLevel5.json)"}},
        {"with a broken list",
         {{"Level_6.json", level},
          {"Targets/TargetLevel6.json",
           R"({"version": 1, "targets": [{"type": "Moon", "count": 2}, {"type": "Stars", "count": 1, "count": 2}]})"}},
         {R"(Targets/TargetLevel6.json: $.targets[1].count: member "count" is given twice)",
          R"(Targets/TargetLevel6.json: $.targets[0].type: unknown target "Moon")"}},
        {"a level of the older store without its list",
         {{"LevelScriptable.json", R"({"version": 1, "levels": [)" + storeLevel +
                                       R"(, "targets": [{"type": "Stars", "count": 1}]}, )" + storeLevel +
                                       "}]}"}},
         {R"(LevelScriptable.json: $.levels[1]: level 2 has no "targets" member and no target list Targets/TargetLevel2.json)"}},
        {"without a number in its name",
         {{"Level.json", level}},
         {R"(Level.json: $: a level without "targets" finds its target list by the number in its file name (Level_5.json), and this name has none)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Faults(c.files), c.faults);
    }
}

TEST(LevelValidatorTest, ResourcesFolderCanBeNamed) {
    TempResources resources;
    resources.Write("Level_1.json", GoodLevel);
    std::string level = (resources.Root() / "Level_1.json").string();
    // The level is good, so the missing catalogue alone makes the status 1. The same command
    // passes once the catalogue is copied, which shows that it was read from the named folder.
    RunResult withoutCatalogue = RunValidator({"validate", "--resources", resources.Root().string(), level});
    EXPECT_EQ(withoutCatalogue.status, 1);
    EXPECT_TRUE(withoutCatalogue.out.starts_with(
        "Levels/TargetEditorScriptable: $: the target catalogue is missing"));
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    EXPECT_EQ(RunValidator({"validate", "--resources", resources.Root().string(), level}).status, 0);
}

// Help that was asked for goes to out with status 0; the same usage line after a mistake goes to
// err with status 2.
TEST(LevelValidatorTest, HelpPrintsTheUsage) {
    RunResult result = RunValidator({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("usage: brisvale-level validate [--resources DIR] FILE...\n"));
    EXPECT_NE(result.out.find("Exit status: 0"), std::string::npos);
    EXPECT_EQ(result.err, "");
}

// In order: no command, no file, an unknown command, an option without its folder, and a folder
// without a file. Status 2 keeps these apart from status 1, which means faults were found.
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
