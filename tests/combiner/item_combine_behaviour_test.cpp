// The combination patterns as authored data: the shipped set, faults in a pattern file, and patterns
// whose priority and orientation come from the data alone.
#include "combiner/item_combine_behaviour.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "combiner/combine.h"
#include "combiner/mini_board.h"
#include "level/temp_resources.h"
#include "platform/debug_log.h"
#include "system/record_reader.h"

namespace Brisvale::Tests {
namespace {

using Scripts::Items::ItemsTypes;
using Scripts::System::RecordReader;
using Scripts::System::Combiner::ItemCombineBehaviour;

// Each grid holds its cells in one flat list, and a cell takes part in the shape when its item
// flag is set.
int SetCells(const ItemCombineBehaviour::ItemTemplates& grid) {
    return static_cast<int>(
        std::count_if(grid.items.begin(), grid.items.end(), [](const auto& cell) { return cell.item; }));
}

TEST(ShippedPatterns, EverySpecialKindThatFormsFromARunHasOne) {
    for (ItemsTypes kind : {ItemsTypes::MULTICOLOR, ItemsTypes::PACKAGE, ItemsTypes::VERTICAL_STRIPED,
                            ItemsTypes::HORIZONTAL_STRIPED, ItemsTypes::MARMALADE}) {
        const ItemCombineBehaviour* record = ItemCombineBehaviour::Find(kind);
        // This stops the test on a missing record, so the priority checks after the loop can
        // follow the results of Find directly.
        ASSERT_NE(record, nullptr) << Scripts::Items::ItemsTypeName(kind);
        EXPECT_FALSE(record->matrix.empty());
    }
    EXPECT_EQ(ItemCombineBehaviour::Find(ItemsTypes::SPIRAL), nullptr);
    // A lower number wins: the multicolour must come before the striped kinds, or a row of five
    // would be taken as a row of four. The two striped kinds may share a number, as one run cannot
    // be both a row and a column.
    EXPECT_LT(ItemCombineBehaviour::Find(ItemsTypes::MULTICOLOR)->priority,
              ItemCombineBehaviour::Find(ItemsTypes::HORIZONTAL_STRIPED)->priority);
    EXPECT_EQ(ItemCombineBehaviour::Find(ItemsTypes::VERTICAL_STRIPED)->priority,
              ItemCombineBehaviour::Find(ItemsTypes::HORIZONTAL_STRIPED)->priority);
}

TEST(ShippedPatterns, GridsAreLaidOutRowByRow) {
    const ItemCombineBehaviour* vertical = ItemCombineBehaviour::Find(ItemsTypes::VERTICAL_STRIPED);
    ASSERT_NE(vertical, nullptr);
    const auto& grid = vertical->matrix.front();
    // Four set cells in all, together with the four checked in the loop, mean that nothing outside
    // the first column is set.
    EXPECT_EQ(SetCells(grid), 4);
    for (int row = 0; row < 4; ++row) {
        // The grid is five cells wide, so a cell's index is row * 5 + column. Row 2 of the first
        // column is index 10, and its position is (0, 2), with x as the column and y as the row.
        EXPECT_TRUE(grid.items[row * 5].item);
        EXPECT_EQ(grid.items[row * 5].position, Platform::Vector2(0, float(row)));
    }
}

struct FaultCase {
    std::string name;
    std::string json;
    std::string path;     // the JSON path the fault is reported at
    std::string message;  // part of the message
};

class PatternFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PatternFaultTest, IsReportedWithItsPath) {
    RecordReader reader("Items/Bad.json");
    auto document = reader.Parse(GetParam().json);
    // The text must be well-formed JSON, since the faults tested here lie in its content and are
    // found by Read, not by Parse.
    ASSERT_TRUE(document);
    EXPECT_FALSE(ItemCombineBehaviour::Read(reader, *document, "$"));
    const auto errors = reader.FormattedErrors();
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file name and the path.
    EXPECT_EQ(errors.front().rfind("Items/Bad.json: " + GetParam().path + ": ", 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find(GetParam().message), std::string::npos) << errors.front();
}

// Each text has a single fault, so the first error is the one meant. A wrong value is reported at
// its own path, with $.matrix[0][1] being the second row of the first grid. A missing or unknown
// member is reported at the object that should or does hold it, here the root $.
INSTANTIATE_TEST_SUITE_P(
    Faults, PatternFaultTest,
    ::testing::Values(
        FaultCase{
            "UnknownKind",
            R"({"version": 1, "itemType": "ROCKET", "priority": 1, "matrix": [["10000","00000","00000","00000","00000"]]})",
            "$.itemType", "unknown piece kind"},
        FaultCase{
            "PlainKind",
            R"({"version": 1, "itemType": "NONE", "priority": 1, "matrix": [["10000","00000","00000","00000","00000"]]})",
            "$.itemType", "plain piece"},
        FaultCase{
            "MissingPriority",
            R"({"version": 1, "itemType": "PACKAGE", "matrix": [["10000","00000","00000","00000","00000"]]})",
            "$", "priority"},
        FaultCase{
            "ShortRow",
            R"({"version": 1, "itemType": "PACKAGE", "priority": 1, "matrix": [["1000","00000","00000","00000","00000"]]})",
            "$.matrix[0][0]", "5 characters"},
        FaultCase{
            "WrongCharacter",
            R"({"version": 1, "itemType": "PACKAGE", "priority": 1, "matrix": [["10000","0x000","00000","00000","00000"]]})",
            "$.matrix[0][1]", "5 characters"},
        FaultCase{
            "FourRows",
            R"({"version": 1, "itemType": "PACKAGE", "priority": 1, "matrix": [["10000","00000","00000","00000"]]})",
            "$.matrix[0]", "5 rows"},
        FaultCase{
            "EmptyGrid",
            R"({"version": 1, "itemType": "PACKAGE", "priority": 1, "matrix": [["00000","00000","00000","00000","00000"]]})",
            "$.matrix[0]", "no cell set"},
        FaultCase{"NoGrid", R"({"version": 1, "itemType": "PACKAGE", "priority": 1, "matrix": []})",
                  "$.matrix", "at least one grid"},
        FaultCase{
            "UnknownMember",
            R"({"version": 1, "itemType": "PACKAGE", "priority": 1, "matrix": [["10000","00000","00000","00000","00000"]], "prio": 2})",
            "$", "unknown member \"prio\""},
        FaultCase{
            "NewerVersion",
            R"({"version": 2, "itemType": "PACKAGE", "priority": 1, "matrix": [["10000","00000","00000","00000","00000"]]})",
            "$.version", "newer"}),
    [](const auto& info) { return info.param.name; });

// Each grid is five rows of five characters, where 1 marks a cell of the shape. The shapes start
// at the top left corner.
const std::string Line4 = R"(["11110","00000","00000","00000","00000"])";
const std::string Line5 = R"(["11111","00000","00000","00000","00000"])";
const std::string Column4 = R"(["10000","10000","10000","10000","00000"])";

// The grid is inserted as ready JSON, while the kind is put between quotes as it is, without
// escaping.
std::string Pattern(const std::string& kind, int priority, const std::string& grid) {
    return R"({"version": 1, "itemType": ")" + kind + R"(", "priority": )" + std::to_string(priority) +
           R"(, "matrix": [)" + grid + "]}";
}

TEST(PatternFiles, ABrokenFileIsLoggedAndLeftOutWhileTheRestLoad) {
    TempResources resources;
    resources.Write("Items/A.json", Pattern("PACKAGE", 5, Line4));
    resources.Write("Items/B.json",
                    R"({"version": 1, "itemType": "PACKAGE", "priority": 5, "matrix": [[]]})");
    Platform::LogCapture log;
    const auto& all = ItemCombineBehaviour::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].itemType, ItemsTypes::PACKAGE);
    EXPECT_TRUE(log.ContainsError("B.json: $.matrix[0]: expected 5 rows"));
}

// A row of five with the shipped kinds' places swapped by data alone.
TEST(PatternFiles, PriorityAndOrientationAreTheData) {
    TempResources resources;
    // The multicolour gets the higher number and so comes last, and the striped kinds trade
    // shapes: the vertical one now stands for a row of four, the horizontal one for a column.
    resources.Write("Items/MULTICOLOR.json", Pattern("MULTICOLOR", 50, Line5));
    resources.Write("Items/VERTICAL_STRIPED.json", Pattern("VERTICAL_STRIPED", 10, Line4));
    resources.Write("Items/HORIZONTAL_STRIPED.json", Pattern("HORIZONTAL_STRIPED", 10, Column4));
    resources.Write("Scriptable/DebugSettings.json", R"({"version": 1})");
    MiniBoard board({
        "0 0 0 0 0",
        "1 2 1 2 1",
        "2 1 2 1 2",
        "1 2 1 2 1",
        "2 1 2 1 0",
    });
    auto combines = board.Combines().GetCombines(board.field);
    ASSERT_EQ(combines.size(), 1u);
    // The top row of five fits both the row of four at priority 10 and the row of five at 50. The
    // lower number wins, so the result is the striped kind.
    EXPECT_EQ(combines[0]->nextType, ItemsTypes::VERTICAL_STRIPED);
    // The top row's first four cells are recoloured 1, 2, 1, 2, which ends the old run without
    // starting another. Column 4 already has colour 0 at both ends, so filling rows 1 to 3 makes a
    // column of five.
    for (int col = 0; col < 4; ++col) board.SetColor(col, 0, col % 2 ? 2 : 1);
    for (int row = 1; row < 4; ++row) board.SetColor(4, row, 0);
    combines = board.Combines().GetCombines(board.field);
    ASSERT_EQ(combines.size(), 1u);
    EXPECT_EQ(combines[0]->nextType, ItemsTypes::HORIZONTAL_STRIPED);
    // The pattern has only four cells, yet the fifth piece of the straight run stays in the
    // combine.
    EXPECT_EQ(MiniBoard::Cells(combines[0]->items), "4,0 4,1 4,2 4,3 4,4");
}

// With no pattern files at all, the run of five is still found, but it can leave no special piece.
// The error in the log is what tells missing data apart from an ordinary plain match.
TEST(PatternFiles, WithoutAnyPatternEveryRunIsPlainAndTheGapIsLogged) {
    TempResources resources;
    resources.Write("Scriptable/DebugSettings.json", R"({"version": 1})");
    Platform::LogCapture log;
    MiniBoard board({"0 0 0 0 0", "1 2 1 2 1"});
    const auto combines = board.Combines().GetCombines(board.field);
    ASSERT_EQ(combines.size(), 1u);
    EXPECT_EQ(combines[0]->nextType, ItemsTypes::NONE);
    EXPECT_TRUE(log.ContainsError("no combination pattern"));
}

}  // namespace
}  // namespace Brisvale::Tests
