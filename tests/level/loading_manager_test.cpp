// Loading levels for play: the authored levels, mission levels, the older store, target lists, and the
// independence of the working copy.
#include "level/loading_manager.h"

#include <gtest/gtest.h>

#include "level/level_checks.h"
#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "platform/player_prefs.h"
#include "targets/target.h"
#include "targets/target_catalogue_reader.h"

namespace Brisvale::Scripts::Level {
namespace {

using Blocks::SquareTypes;
using Platform::LogCapture;
using Platform::PlayerPrefs;
using Tests::TempResources;
using enum Blocks::SquareTypes;

// A level of one 2x3 field; `members` adds level members, each followed by a comma.
struct LevelText {
    // Tests give files different limits so that the loaded value tells which file, or which text
    // of it, was read.
    int limit = 10;
    std::string members;
    // The members that follow maxRows and maxCols. The default fits the 2x3 size; a test replaces
    // it to add a legend or to make a row too short.
    std::string field = R"("blocks": ["o o o", "o o o"])";
    // False for levels placed inside the older store, where the version stands once on the store
    // and not on each level.
    bool versioned = true;

    // Lets a LevelText be passed directly where a string is expected. Joining it with + still
    // needs an explicit std::string, because the string operators do not apply such conversions to
    // their operands.
    operator std::string() const {
        return std::string("{") + (versioned ? R"("version": 1, )" : "") +
               R"("limitType": "MOVES", "limit": )" + std::to_string(limit) +
               R"(, "stars": [100, 200, 300], )" + members + R"( "fields": [{"maxRows": 2, "maxCols": 3, )" +
               field + "}]}";
    }
};

// Ends in a comma because LevelText puts "fields" right after it. The sub-target is included so
// that a load does not log the fault of a level without sub-targets.
const std::string StarsTargets =
    R"("targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],)";

// Keeps the order of the layers, so comparing the result also checks how they are stacked.
std::vector<SquareTypes> Kinds(const SquareBlocks& cell) {
    std::vector<SquareTypes> kinds;
    for (const auto& layer : cell.blocks) kinds.push_back(layer.squareType);
    return kinds;
}

// No temporary resources here: these are the game's own levels, and the values below must be
// changed along with those files.
TEST(LoadingManagerTest, AuthoredLevelsLoadForPlay) {
    LogCapture log;
    for (int n = 1; n <= 4; ++n) {
        auto level = LoadingManager::LoadForPlay(n);
        ASSERT_TRUE(level) << "Level_" << n;
        // A successful load also makes the level the current one, as the same object and not a
        // copy.
        EXPECT_EQ(LevelData::THIS, level);
        EXPECT_EQ(level->Name, "Level " + std::to_string(n));
        EXPECT_FALSE(level->TargetCounters.empty());
        EXPECT_TRUE(level->targetObject);
    }
    // The streamed text is evaluated only when the check fails, and then the log has at least one
    // line, so front() is valid.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    auto collect = LoadingManager::LoadForPlay(2);
    ASSERT_EQ(collect->TargetCounters.size(), 2u);
    EXPECT_EQ(collect->TargetCounters[1]->extraObject, "item_green");
    EXPECT_EQ(collect->TargetCounters[1]->count, 20);
    // The whole amount agrees with the counters: 20 for each of the two makes 40.
    EXPECT_EQ(collect->targetObject->amount, 40);
    // The older single-block cell is converted on loading.
    EXPECT_EQ(Kinds(*collect->GetBlock(4, 4)),
              (std::vector<SquareTypes>{EmptySquare, SugarSquare, WireBlock}));
    EXPECT_EQ(collect->GetField()->layers, 3);

    auto timed = LoadingManager::LoadForPlay(3);
    EXPECT_EQ(timed->limitType, LIMIT::TIME);
    EXPECT_TRUE(timed->TargetCounters[0]->showScores);
    // A target that shows scores takes its count from the level's second star, not from a number
    // of its own.
    EXPECT_EQ(timed->TargetCounters[0]->count, timed->star2);

    auto twoFields = LoadingManager::LoadForPlay(4);
    EXPECT_EQ(twoFields->fields.size(), 2u);
    // Two fields still give one container for display, so it is not repeated for each field.
    EXPECT_EQ(twoFields->GetTargetContainersForUI().size(), 1u);
}

// Both folders hold a level 12 with its own limit and its own target list. Taking either the level
// or the list from the wrong folder would therefore show in the limit, the target's name or the
// count.
TEST(LoadingManagerTest, MissionLevelReadsTheMissionKindsOwnResources) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    resources.Write("Levels/Level_12.json",
                    LevelText{12, R"("target": "Stars", "subTargets": [{"count": 1}],)"});
    resources.Write("Levels/Targets/TargetLevel12.json",
                    R"({"version": 1, "targets": [{"type": "Stars", "count": 1}]})");
    resources.Write(
        "HardLevels/Level_12.json",
        LevelText{34, R"("target": "CollectItems", "subTargets": [{"template": "Item", "count": 9}],)"});
    resources.Write(
        "HardLevels/Targets/TargetLevel12.json",
        R"({"version": 1, "targets": [{"type": "CollectItems", "count": 9, "sprites": ["Item_1"]}]})");

    // The value is the first part of the folder's name: "Hard" leads to HardLevels, for the level
    // and for its target list.
    PlayerPrefs::SetString("MissionLevel", "Hard");
    auto mission = LoadingManager::LoadForPlay(12);
    ASSERT_TRUE(mission);
    EXPECT_EQ(mission->limit, 34);
    ASSERT_EQ(mission->TargetCounters.size(), 1u);
    EXPECT_EQ(mission->TargetCounters[0]->GetTargetName(), "CollectItems");
    EXPECT_EQ(mission->TargetCounters[0]->count, 9);

    // The same number now gives the main level, so the folder is chosen anew on each load and
    // nothing is kept from the mission's level 12.
    PlayerPrefs::SetString("MissionLevel", "");
    auto main = LoadingManager::LoadForPlay(12);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->limit, 12);
    EXPECT_EQ(main->TargetCounters[0]->GetTargetName(), "Stars");
}

TEST(LoadingManagerTest, MissingCatalogueFailsEveryLoad) {
    TempResources resources;
    // The level itself is sound and has its own targets, so only the missing catalogue can make
    // the two loads fail.
    resources.Write("Levels/Level_1.json", LevelText{10, StarsTargets});
    auto before = LevelData::THIS;
    LogCapture log;
    EXPECT_FALSE(LoadingManager::LoadForPlay(1));
    EXPECT_FALSE(LoadingManager::LoadlLevel(1));
    EXPECT_TRUE(log.ContainsError("Levels/TargetEditorScriptable: the target catalogue is missing"));
    // A failed load must leave the current level in place.
    EXPECT_EQ(LevelData::THIS, before);
}

TEST(LoadingManagerTest, WorkingCopySharesNothingPlayChanges) {
    auto working = LoadingManager::LoadForPlay(2);
    ASSERT_TRUE(working);
    auto copy = working->DeepCopy(2);
    ASSERT_TRUE(copy);
    // The copy has a hash code of its own, and its fields and target object are separate objects;
    // the changes below test the same for their contents.
    EXPECT_NE(copy->hashCode, working->hashCode);
    EXPECT_NE(copy->fields[0], working->fields[0]);
    EXPECT_NE(copy->targetObject, working->targetObject);

    // From here only the copy is changed, in each part that play touches; the original is then
    // checked value by value. changeCount takes a difference, so shared counters would show 15 and
    // 18 in the original in place of 20.
    copy->GetField(0);
    copy->currentSublevelIndex = 3;
    copy->TargetCounters[0]->changeCount(-5);
    copy->subTargetsContainers[0]->changeCount(-2);
    copy->targetObject->amount = 1;
    copy->fields[0]->levelSquares[0].enterSquare = false;
    EXPECT_EQ(working->currentSublevelIndex, 0);
    EXPECT_EQ(working->TargetCounters[0]->count, 20);
    EXPECT_EQ(working->subTargetsContainers[0]->count, 20);
    EXPECT_EQ(working->targetObject->amount, 40);
    EXPECT_TRUE(working->fields[0]->levelSquares[0].enterSquare);

    // The plain load gives the level as stored: no counters and an amount of 0. Those are filled
    // in by LoadForPlay.
    auto stored = LoadingManager::LoadlLevel(2);
    EXPECT_TRUE(stored->TargetCounters.empty());
    EXPECT_EQ(stored->targetObject->amount, 0);
}

TEST(LoadingManagerTest, ManuallyCountedTargetsAtZeroAreDropped) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    // Of three targets two remain, in their order. CollectItems with count 0 is dropped, while
    // SolidBlock with count 0 stays. Its count is still 0 after loading although the field has one
    // such block, so a counter at 0 is not in itself a reason to drop a target.
    resources.Write("Levels/Level_1.json",
                    LevelText{10, R"("target": "Stars", "subTargets": [{"count": 1}], "targets": [
                                               {"type": "CollectItems", "count": 0, "sprites": ["Item_0"]},
                                               {"type": "SolidBlock", "count": 0},
                                               {"type": "Stars", "count": 1}],)",
                              R"("legend": {"S": ["EmptySquare", "SolidBlock"]},
                                                            "blocks": ["o S o", "o o o"])"});
    auto level = LoadingManager::LoadForPlay(1);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->TargetCounters.size(), 2u);
    EXPECT_EQ(level->TargetCounters[0]->GetTargetName(), "SolidBlock");
    EXPECT_EQ(level->TargetCounters[0]->count, 0);
    EXPECT_EQ(level->TargetCounters[1]->GetTargetName(), "Stars");
}

TEST(LoadingManagerTest, LevelWithoutSubTargetsIsPlayedAndTheFaultLogged) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    // Has "targets" but no "subTargets": this is logged as an error, yet the level is returned
    // with its one counter.
    resources.Write("Levels/Level_1.json", LevelText{10, R"("targets": [{"type": "Stars", "count": 1}],)"});
    LogCapture log;
    auto level = LoadingManager::LoadForPlay(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->TargetCounters.size(), 1u);
    EXPECT_TRUE(log.ContainsError("set Stars more than 0"));
}

TEST(LoadingManagerTest, BrokenLevelFileIsLoggedAndNotReplacedByTheOlderStore) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    resources.Write("Levels/Level_1.json", LevelText{10, StarsTargets, R"("blocks": ["o o o", "o o"])"});
    // The store holds a sound level 1, so falling back to it would make the load succeed and hide
    // the broken file.
    resources.Write("Levels/LevelScriptable.json",
                    R"({"version": 1, "levels": [)" +
                        std::string(LevelText{10, StarsTargets, R"("blocks": ["o o o", "o o o"])", false}) +
                        "]}");
    LogCapture log;
    EXPECT_FALSE(LoadingManager::LoadForPlay(1));
    std::string file = (resources.Root() / "Levels/Level_1.json").string();
    // Rows are counted from 0: blocks[1] is the second row, with 2 cells where 3 are needed.
    EXPECT_TRUE(log.ContainsError(file + ": $.fields[0].blocks[1]: expected 3 cells (maxCols), found 2"));
}

TEST(LoadingManagerTest, OlderStoreServesLevelsWithoutAFileOfTheirOwn) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    std::string level = LevelText{10, StarsTargets, R"("blocks": ["o o o", "o o o"])", false};
    std::string other = LevelText{11, StarsTargets, R"("blocks": ["o o o", "o o o"])", false};
    // The place in the list gives the number: the second entry, with limit 11, is level 2.
    resources.Write("Levels/LevelScriptable.json",
                    R"({"version": 1, "levels": [)" + level + ", " + other + "]}");
    auto second = LoadingManager::LoadForPlay(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->limit, 11);
    EXPECT_EQ(second->levelNum, 2);
    EXPECT_EQ(second->Name, "Level 2");

    LogCapture log;
    // Numbers on both sides of the store's range of 1 to 2; each is refused and logged under its
    // own name.
    EXPECT_FALSE(LoadingManager::LoadForPlay(3));
    EXPECT_FALSE(LoadingManager::LoadForPlay(0));
    EXPECT_TRUE(log.ContainsError("Levels/Level_3: no description of level 3"));
    EXPECT_TRUE(log.ContainsError("Levels/Level_0: no description of level 0"));
}

TEST(LoadingManagerTest, MissingTargetListFailsTheLoad) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    // Has no "targets" and no list is written for it, so level 6 is complete except for what the
    // list should supply.
    resources.Write("Levels/Level_6.json",
                    LevelText{10, R"("target": "Stars", "subTargets": [{"count": 1}],)"});
    auto before = LevelData::THIS;
    LogCapture log;
    EXPECT_FALSE(LoadingManager::LoadForPlay(6));
    EXPECT_TRUE(
        log.ContainsError("Levels/Targets/TargetLevel6: level 6 has no \"targets\" member and no target list "
                          "Targets/TargetLevel6.json"));
    EXPECT_EQ(LevelData::THIS, before);
    // The plain load does not need the target list, so the same file loads here; only loading for
    // play fails.
    EXPECT_TRUE(LoadingManager::LoadlLevel(6));
}

// A file read before is not trusted to be as it was: each load reads the text again, and only the same
// bytes read the same way give the record kept from before, as an unshared copy.
TEST(LoadingManagerTest, ALevelReadAgainIsTheFilesTextOfNow) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    const std::string targetList = "Levels/Targets/TargetLevel1.json";
    // The count is one digit in each use, so rewriting the list keeps its size.
    auto targets = [](int count) {
        return R"({"version": 1, "targets": [{"type": "Stars", "count": )" + std::to_string(count) + "}]}";
    };
    resources.Write("Levels/Level_1.json",
                    LevelText{10, R"("target": "Stars", "subTargets": [{"count": 1}],)"});
    resources.Write(targetList, targets(2));
    auto first = LoadingManager::LoadForPlay(1);
    auto again = LoadingManager::LoadForPlay(1);
    ASSERT_TRUE(first && again);
    // A load resolves its targets through the catalogue as the file holds it now.
    EXPECT_EQ(again->targetEditorObject, TargetScripts::TargetSystem::TargetCatalogueReader::LoadResource());
    EXPECT_EQ(again->targetEditorArray, again->targetEditorObject->targets);
    EXPECT_EQ(again->limit, 10);
    EXPECT_NE(again->fields[0], first->fields[0]);
    // Flips a flag in one loaded level and reads the file again. The new level must still have the
    // old value, so a change made in play does not reach the record kept for later loads.
    again->fields[0]->levelSquares[0].enterSquare = !first->fields[0]->levelSquares[0].enterSquare;
    EXPECT_NE(LoadingManager::LoadlLevel(1)->fields[0]->levelSquares[0].enterSquare,
              again->fields[0]->levelSquares[0].enterSquare);

    // Rewritten within the same clock tick and to the same size: only the bytes tell.
    resources.Write("Levels/Level_1.json",
                    LevelText{12, R"("target": "Stars", "subTargets": [{"count": 1}],)"});
    resources.Write(targetList, targets(3));
    // Limit 10 became 12 and count 2 became 3, with the sizes unchanged. Both new values must
    // arrive, so the level and its target list are each read again.
    auto rewritten = LoadingManager::LoadForPlay(1);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->limit, 12);
    ASSERT_EQ(rewritten->TargetCounters.size(), 1u);
    EXPECT_EQ(rewritten->TargetCounters[0]->count, 3);

    resources.Write("Levels/Level_1.json", LevelText{12, StarsTargets, R"("blocks": ["o o o", "o o"])"});
    LogCapture log;
    // A file that loaded before and is now broken must fail; the record kept from its good text is
    // no answer.
    EXPECT_FALSE(LoadingManager::LoadlLevel(1));
    EXPECT_TRUE(log.ContainsError("$.fields[0].blocks[1]: expected 3 cells (maxCols), found 2"));
}

// Adds a fault to whatever level it is given. It is a named function so that the same one can be
// passed to Add and later to Remove.
void RefuseEveryLevel(const LevelCheckInput& input, System::RecordReader& reader) {
    reader.Error(std::string(input.path), "refused");
}

// A level that passed the checks once meets the checks of now on its next read.
TEST(LoadingManagerTest, ALevelReadAgainMeetsTheChecksAddedSince) {
    TempResources resources;
    resources.CopyFromGame("Levels/TargetEditorScriptable.json");
    resources.Write("Levels/Level_1.json", LevelText{10, StarsTargets});
    // This first read has to pass, so that the second meets a level already read and unchanged;
    // otherwise the refusal would say nothing about kept records.
    ASSERT_TRUE(LoadingManager::LoadlLevel(1));
    LevelChecks::Add(RefuseEveryLevel);
    LogCapture log;
    // An EXPECT and not an ASSERT: the test has to go on to Remove even if this fails, or the
    // check would refuse the levels of later tests.
    EXPECT_FALSE(LoadingManager::LoadlLevel(1));
    LevelChecks::Remove(RefuseEveryLevel);
    EXPECT_TRUE(log.ContainsError(": $: refused"));
    // With the check gone the unchanged file loads again, so a refusal is not remembered either.
    EXPECT_TRUE(LoadingManager::LoadlLevel(1));
}

// The level is built in memory and reads no level file. Two faults are told apart: "WireBlock" is
// in the catalogue but has no target logic, while "Sunshine" is not in the catalogue at all.
TEST(LoadingManagerTest, TargetNamingNoLogicKindFailsTheCopy) {
    LevelData level(3);
    auto kind = std::make_shared<TargetScripts::TargetSystem::TargetContainer>();
    kind->name = "WireBlock";
    level.target = kind;
    LogCapture log;
    EXPECT_FALSE(level.DeepCopy(3));
    EXPECT_TRUE(log.ContainsError("Level 3: the target \"WireBlock\" names no target logic kind"));
    // The level holds the same container, so renaming it here changes the level's target as well.
    kind->name = "Sunshine";
    EXPECT_FALSE(level.DeepCopy(3));
    EXPECT_TRUE(log.ContainsError("Level 3: the target \"Sunshine\" is not in the target catalogue"));
}

TEST(LoadingManagerTest, LastLevelNumberCountsLevelFiles) {
    TempResources resources;
    for (const char* file : {"Levels/Level_1.json", "Levels/Level_2.json", "Levels/Level_10.txt",
                             "Levels/LevelScriptable.json", "Levels/Level_draft.json", "Levels/README.md"})
        resources.Write(file, "{}");
    // This is the number of files and not the highest number: Level_1, Level_2 and Level_10.txt
    // make 3. A .txt file counts too, while names without a number after "Level_" do not. The
    // contents do not matter; "{}" is no valid level.
    EXPECT_EQ(LoadingManager::GetLastLevelNum(), 3);
}

TEST(LoadingManagerTest, LevelPathIsTheEditorsFolder) {
    EXPECT_EQ(LoadingManager::ShowLevelPath(), "Assets/Brisvale/Resources/Levels/");
    LoadingManager::ChangeLevelPath("Somewhere/");
    EXPECT_EQ(LoadingManager::ShowLevelPath(), "Somewhere/");
    // The path outlives the test, so it is put back for the tests that follow.
    LoadingManager::ChangeLevelPath("Assets/Brisvale/Resources/Levels/");
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
