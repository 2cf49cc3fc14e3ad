// Why a level cannot be played, as the runner prints it: the loader's first fault and how many follow.
#include "level/level_load_report.h"

#include <gtest/gtest.h>

#include "level/level_data.h"
#include "level/temp_resources.h"

namespace Brisvale::Scripts::Level {
namespace {

using Tests::TempResources;

// Only a member, not a whole object: each case adds the closing brace itself. The single row has
// the four cells that maxCols asks for, so the field brings no fault of its own into the counts
// below.
constexpr const char* Field = R"("fields": [{"maxRows": 1, "maxCols": 4, "blocks": ["o o o o"]}])";

TEST(LevelLoadReportTest, TellsTheLoadersReason) {
    struct Case {
        const char* name;
        std::string level;       // Levels/Level_4.json; empty: none
        std::string targetList;  // Levels/Targets/TargetLevel4.json; empty: none
        std::string report;      // after the file names' folder is cut; empty: the level loads
    };
    // Opens the level object and ends in a comma, so a case goes straight on with its next member.
    const std::string head = R"({"version": 1, "limitType": "MOVES", "stars": [1, 2, 3], )";
    // The report gives one fault and counts the rest: limit 0, the target "Moon" and the member
    // "extra" make three, so the limit is told and "2 more" follows.
    const std::vector<Case> cases = {
        {"good",
         head + R"("limit": 5, "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}], )" +
             Field + "}",
         "", ""},
        {"no file", "", "", "level 4 cannot be loaded: Levels/Level_4: no description of level 4"},
        {"one fault", head + R"("limit": 0, "targets": [{"type": "Stars", "count": 1}], )" + Field + "}", "",
         "level 4 cannot be loaded: Levels/Level_4.json: $.limit: must be between 1 and 9999"},
        {"three faults",
         head + R"("limit": 0, "targets": [{"type": "Moon", "count": 1}], "extra": 1, )" + Field + "}", "",
         "level 4 cannot be loaded: Levels/Level_4.json: $.limit: must be between 1 and 9999 (and 2 more; "
         "brisvale-level validate lists them all)"},
        {"a missing target list",
         head + R"("limit": 5, "target": "Stars", "subTargets": [{"count": 1}], )" + Field + "}", "",
         "level 4 cannot be loaded: Levels/Targets/TargetLevel4: level 4 has no \"targets\" member and no "
         "target "
         "list Targets/TargetLevel4.json"},
        {"a broken target list",
         head + R"("limit": 5, "target": "Stars", "subTargets": [{"count": 1}], )" + Field + "}",
         R"({"version": 1, "targets": [{"type": "Stars", "count": 7}]})",
         "level 4 cannot be loaded: Levels/Targets/TargetLevel4.json: $.targets[0].count: a Stars target "
         "counts 1 to 3 stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case; otherwise the level file written by "good" would still be there
        // for "no file".
        TempResources resources;
        resources.CopyFromGame("Levels/TargetEditorScriptable.json");
        if (!c.level.empty()) resources.Write("Levels/Level_4.json", c.level);
        if (!c.targetList.empty()) resources.Write("Levels/Targets/TargetLevel4.json", c.targetList);
        // Asking for the reason must leave the current level as it was, even in the case where the
        // level loads without a fault.
        const auto before = LevelData::THIS;
        std::string report = LevelLoadReport::Fault(4);
        const std::string folder = resources.Root().string() + "/";
        // The temporary folder differs between runs, so it is cut before comparing; a report that
        // does not contain it is compared whole.
        if (auto at = report.find(folder); at != std::string::npos) report.erase(at, folder.size());
        EXPECT_EQ(report, c.report);
        EXPECT_EQ(LevelData::THIS, before);
    }
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
