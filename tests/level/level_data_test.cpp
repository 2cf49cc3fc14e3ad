// The level record: defaults, field and cell access, and the queries over its target counters.
#include "level/level_data.h"

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "targets/target.h"

namespace Brisvale::Scripts::Level {
namespace {

using Blocks::SquareTypes;
using TargetScripts::TargetSystem::CollectingTypes;
using TargetScripts::TargetSystem::SetCount;
using TargetScripts::TargetSystem::SubTargetContainer;
using TargetScripts::TargetSystem::TargetContainer;
using TargetScripts::TargetSystem::TargetCounter;
using TargetScripts::TargetSystem::TargetObject;

// The kind is filled in before it is returned, because callers receive it as a pointer to const
// and cannot change it afterwards.
std::shared_ptr<const TargetContainer> Kind(std::string name,
                                            CollectingTypes action = CollectingTypes::Destroy,
                                            std::vector<std::string> templates = {}) {
    auto kind = std::make_shared<TargetContainer>();
    kind->name = std::move(name);
    kind->collectAction = action;
    kind->templates = std::move(templates);
    return kind;
}

// Ties a counter to the given level and kind. A non-empty image goes into both the target object's
// sprites and the image list, and the template name is the kind's first template, or empty when it
// has none, as for the Stars kind in these tests.
std::shared_ptr<TargetCounter> Counter(const LevelData& level, std::shared_ptr<const TargetContainer> kind,
                                       int count, std::string image = "", bool notFinish = false) {
    TargetObject object;
    if (!image.empty()) object.sprites.push_back({image});
    std::vector<std::string> images;
    if (!image.empty()) images.push_back(image);
    std::string templateName = kind->templates.empty() ? "" : kind->templates.front();
    return std::make_shared<TargetCounter>(templateName, count, images, -1, kind, notFinish, object, level);
}

TEST(LevelDataTest, NewLevelHasTheDefaultsAndBecomesThis) {
    auto level = LevelData::Create(7);
    EXPECT_EQ(level->Name, "Level 7");
    EXPECT_EQ(level->levelNum, 7);
    EXPECT_EQ(level->limit, 25);
    EXPECT_EQ(level->colorLimit, 5);
    EXPECT_EQ(level->star1, 100);
    EXPECT_EQ(level->star2, 300);
    EXPECT_EQ(level->star3, 500);
    EXPECT_EQ(level->limitType, LIMIT::MOVES);
    EXPECT_EQ(level->ingrCountTarget, (std::array<int, 2>{0, 0}));
    EXPECT_TRUE(level->fields.empty());
    EXPECT_TRUE(level->subTargetsContainers.empty());
    EXPECT_EQ(LevelData::THIS, level);
    ASSERT_TRUE(level->targetEditorObject);
    EXPECT_EQ(level->targetEditorArray.size(), level->targetEditorObject->targets.size());
    // This stands last because creating a level makes the new one THIS, which would upset the
    // comparison above.
    EXPECT_NE(LevelData::Create(7)->hashCode, level->hashCode);
}

TEST(LevelDataTest, GetBlockIndexesRowMajorOnTheCurrentField) {
    LevelData level(1);
    level.AddNewField()->maxCols = 7;
    // Row 2, column 3 with 7 columns is index 2 * 7 + 3 = 17. The vector form puts the column
    // first, so {3, 2} names the same cell.
    EXPECT_EQ(level.GetBlock(2, 3), &level.fields[0]->levelSquares[17]);
    EXPECT_EQ(level.GetBlock(Platform::Vector2Int{3, 2}), &level.fields[0]->levelSquares[17]);
    EXPECT_EQ(level.maxCols(), 7);

    Platform::LogCapture log;
    // Column 7 needs its own check: 0 * 7 + 7 = 7 is a valid index, but it belongs to row 1,
    // column 0. Row 20 would give 140, past the 81 cells of a new field.
    EXPECT_EQ(level.GetBlock(0, 7), nullptr);
    EXPECT_EQ(level.GetBlock(-1, 0), nullptr);
    EXPECT_EQ(level.GetBlock(20, 0), nullptr);
    EXPECT_TRUE(log.ContainsError("no cell at row 0, column 7"));
    EXPECT_TRUE(log.ContainsError("no cell at row -1, column 0"));
    EXPECT_TRUE(log.ContainsError("no cell at row 20, column 0"));
}

TEST(LevelDataTest, GetFieldSwitchesTheSubLevelOnlyToAnExistingField) {
    LevelData level(4);
    auto first = level.AddNewField();
    auto second = level.AddNewField();
    EXPECT_EQ(level.GetField(), first);
    // Asking for a field by index also makes it the current one, which calls without an index then
    // use.
    EXPECT_EQ(level.GetField(1), second);
    EXPECT_EQ(level.currentSublevelIndex, 1);
    {
        Platform::LogCapture log;
        // Indexes start at 0, so 2 is the first one missing from a level with two fields. The
        // failed request must leave the current index at 1.
        EXPECT_EQ(level.GetField(2), nullptr);
        EXPECT_TRUE(log.ContainsError("Level 4: no field 2 (the level has 2)"));
    }
    EXPECT_EQ(level.currentSublevelIndex, 1);
    level.RemoveField();
    level.RemoveField();
    // The third call finds no field left to remove and must do nothing.
    level.RemoveField();
    Platform::LogCapture log;
    EXPECT_EQ(level.GetField(), nullptr);
    // Without a current field the row count falls back to 0.
    EXPECT_EQ(level.maxRows(), 0);
    EXPECT_TRUE(log.ContainsError("(the level has 0)"));
}

TEST(LevelDataTest, SaveStringListsSubTargetCounts) {
    LevelData level(1);
    EXPECT_EQ(level.GetSaveString(), "");
    level.subTargetsContainers.push_back(std::make_shared<SubTargetContainer>("Item", 12, "Item_0"));
    level.subTargetsContainers.push_back(std::make_shared<SubTargetContainer>("", 0, ""));
    // A slash follows each count, the last one included, and a sub-target with count 0 still takes
    // its place.
    EXPECT_EQ(level.GetSaveString(), "12/0/");
}

TEST(LevelDataTest, TargetDisplayLeavesOutTheStarTargetOnlyBesideOthers) {
    LevelData level(1);
    auto stars = Kind("Stars");
    auto collect = Kind("CollectItems", CollectingTypes::Destroy, {"Item"});
    // When stars are the sole target they stay in the display, which would otherwise be empty.
    level.TargetCounters = {Counter(level, stars, 1, "Star")};
    EXPECT_EQ(level.GetTargetContainersForUI(), level.TargetCounters);

    auto red = Counter(level, collect, 20, "Item_0");
    auto blue = Counter(level, collect, 5, "Item_2");
    auto green = Counter(level, collect, 20, "Item_1");
    level.TargetCounters = {red, Counter(level, stars, 1, "Star"), blue, green};
    // The expected order is by rising count: 5, 20, 20. Red stays ahead of green, as in the list,
    // although their counts are equal.
    EXPECT_EQ(level.GetTargetContainersForUI(), (std::vector{blue, red, green}));
    // The sprites follow the order of the display list, not that of TargetCounters.
    EXPECT_EQ(level.GetTargetSprites(), (std::vector<std::string>{"Item_2", "Item_0", "Item_1"}));
}

TEST(LevelDataTest, CounterQueries) {
    LevelData level(1);
    // With no counters there is nothing left to reach, so both reached queries answer true, while
    // the searches come back empty.
    EXPECT_TRUE(level.IsTotalTargetReached());
    EXPECT_TRUE(level.IsTargetReachedSublevel());
    EXPECT_FALSE(level.WaitForMoveOut());
    EXPECT_EQ(level.GetFirstTarget(false), nullptr);

    auto stars = Kind("Stars");
    auto ingredients = Kind("Ingredients", CollectingTypes::ReachBottom, {"Ingredient"});
    auto solid = Kind("SolidBlock", CollectingTypes::Destroy, {"SolidBlock"});
    // The three counters differ on purpose: an open star target, an ingredient target with the
    // notFinish flag set, and a block target whose count is already 0.
    level.TargetCounters = {Counter(level, stars, 1, "Star"),
                            Counter(level, ingredients, 2, "Ingredient_0", true), Counter(level, solid, 0)};
    EXPECT_FALSE(level.IsTotalTargetReached());
    EXPECT_TRUE(level.WaitForMoveOut());
    EXPECT_EQ(level.GetFirstTarget(false), stars);
    // Passing true skips the Stars kind, so the second counter is found. With stars alone, as at
    // the end of this test, the result is null.
    EXPECT_EQ(level.GetFirstTarget(true), ingredients);
    EXPECT_EQ(level.GetTargetsByAction(CollectingTypes::ReachBottom), (std::vector{level.TargetCounters[1]}));
    EXPECT_TRUE(level.GetTargetsByAction(CollectingTypes::Spread).empty());
    // A counter at 0 is still found by name, since this query asks about presence and not about
    // what is left.
    EXPECT_TRUE(level.IsTargetByNameExist("SolidBlock"));
    EXPECT_FALSE(level.IsTargetByNameExist("JellyBlock"));
    EXPECT_TRUE(level.IsTargetByActionExist(CollectingTypes::ReachBottom));
    EXPECT_FALSE(level.IsTargetByActionExist(CollectingTypes::Clear));

    level.TargetCounters = {Counter(level, stars, 1, "Star")};
    EXPECT_EQ(level.GetFirstTarget(true), nullptr);
}

TEST(LevelDataTest, RunTimeBlocksAndPiecesMatchCountersByTemplate) {
    LevelData level(1);
    auto solid = Counter(level, Kind("SolidBlock", CollectingTypes::Destroy, {"SolidBlock"}), 0);
    auto collect = Counter(level, Kind("CollectItems", CollectingTypes::Destroy, {"Item"}), 3, "Item_0");
    level.TargetCounters = {solid, collect};

    // A block that appears during play raises both count and preCount, here from 0 to 1. A counter
    // at 0 must accept it, and SugarSquare fails because no counter has that template.
    EXPECT_TRUE(level.SetSquareTarget(SquareTypes::SolidBlock));
    EXPECT_EQ(solid->count, 1);
    EXPECT_EQ(solid->preCount, 1);
    EXPECT_FALSE(level.SetSquareTarget(SquareTypes::SugarSquare));

    EXPECT_TRUE(level.SetItemTarget("Item"));
    EXPECT_FALSE(level.SetItemTarget("Ingredient"));
    // This brings the count from 3 to 0. The template still matches, but a finished item counter
    // no longer accepts pieces, unlike the block counter above, which started at 0.
    collect->changeCount(-3);
    EXPECT_FALSE(level.SetItemTarget("Item"));
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
