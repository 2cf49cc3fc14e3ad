// Level files: what a good file becomes, and the exact fault reported for each kind of broken file.
#include "level/level_file_reader.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/level_checks.h"
#include "targets/target_catalogue_reader.h"

namespace Brisvale::Scripts::Level {
namespace {

using Blocks::SquareTypes;
using Items::ItemsTypes;
using nlohmann::json;
using Platform::Vector2Int;
using System::RecordReader;
using enum Blocks::SquareTypes;

// The static local loads the catalogue once, on the first call, and the tests then share that one
// object.
std::shared_ptr<const LevelFileReader::TargetEditorScriptable> Catalogue() {
    static auto catalogue = TargetScripts::TargetSystem::TargetCatalogueReader::LoadResource();
    return catalogue;
}

// A small good level the cases below break one way each.
json BaseLevel() {
    // Optional members such as colorLimit, items and legend are left out so that cases can add
    // them. Many edits index targets[0] and fields[0] and count on two rows of three cells, so
    // changing this text changes the faults they expect.
    return json::parse(R"({
        "version": 1, "limitType": "MOVES", "limit": 20, "stars": [100, 200, 300],
        "targets": [{"type": "Stars", "count": 1}],
        "fields": [{"maxRows": 2, "maxCols": 3, "blocks": ["o o o", "o o o"]}]
    })");
}

// Outcome of one read. The level is empty when the text could not be parsed or the reader rejected
// it, and the faults keep the order in which they were reported.
struct ReadResult {
    std::optional<LevelContainer> level;
    std::vector<std::string> faults;  // "path: message"
};

// Runs the whole path from text to level. Text that fails to parse never reaches the level reader,
// so the faults then come from the parser alone. The number 5 is handed to the reader and becomes
// the level's number.
ReadResult ReadText(std::string_view text) {
    RecordReader reader("Level_5.json");
    LevelFileReader levels(reader, Catalogue(), 5);
    ReadResult result;
    if (auto document = reader.Parse(text)) result.level = levels.ReadLevelContainer(*document);
    for (const auto& error : reader.Errors()) result.faults.push_back(error.path + ": " + error.message);
    return result;
}

// The document is written out and parsed again, so edited cases take the same route as text from a
// file.
ReadResult Read(const json& document) {
    return ReadText(document.dump());
}

// Call this only after checking that the level was read, because the optional is dereferenced
// unchecked. A missing field index throws from at(). The reference points into the result, so the
// result must outlive it.
const FieldData& Field(const ReadResult& result, std::size_t index = 0) {
    return *result.level->levelData->fields.at(index);
}

// An empty list means the cell has no layer stack. That holds for a NONE cell and equally for one
// in the older single-block form, so tests of the latter look at block and obstacle as well.
std::vector<SquareTypes> Kinds(const SquareBlocks& cell) {
    std::vector<SquareTypes> kinds;
    for (const auto& layer : cell.blocks) kinds.push_back(layer.squareType);
    return kinds;
}

TEST(LevelFileReaderTest, ReadsTheLevelValues) {
    json document = BaseLevel();
    document["limitType"] = "TIME";
    document["colorLimit"] = 4;
    document["enableMarmalade"] = true;
    document["selectedTutorial"] = 2;
    // The second entry gives nothing but a count, so it also shows that the template and the extra
    // object may be left out.
    document["subTargets"] =
        json::parse(R"([{"template": "Item", "count": 7, "extraObject": "Item_1"}, {"count": 1}])");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    const LevelData& level = *result.level->levelData;
    // The number and the name come from the 5 passed to the reader, as the document holds neither.
    EXPECT_EQ(level.levelNum, 5);
    EXPECT_EQ(level.Name, "Level 5");
    EXPECT_EQ(level.limitType, LIMIT::TIME);
    EXPECT_EQ(level.limit, 20);
    EXPECT_EQ(level.colorLimit, 4);
    EXPECT_EQ((std::array{level.star1, level.star2, level.star3}), (std::array{100, 200, 300}));
    EXPECT_TRUE(level.enableMarmalade);
    EXPECT_EQ(level.selectedTutorial, 2);
    ASSERT_TRUE(level.target);
    // The document has no "target" member, so the kind is taken from its first target entry.
    EXPECT_EQ(level.target->name, "Stars");
    EXPECT_EQ(level.targetIndex, Catalogue()->IndexOf("Stars"));
    ASSERT_EQ(level.subTargetsContainers.size(), 2u);
    EXPECT_EQ(level.subTargetsContainers[0]->targetTemplate, "Item");
    EXPECT_EQ(level.subTargetsContainers[0]->count, 7);
    EXPECT_EQ(level.subTargetsContainers[0]->preCount, 7);
    EXPECT_EQ(level.subTargetsContainers[0]->extraObject, "Item_1");
    ASSERT_TRUE(level.levelTargets);
    ASSERT_EQ(level.levelTargets->targets.size(), 1u);
    EXPECT_EQ(level.levelTargets->targets[0].targetType.GetTarget()->name, "Stars");
    EXPECT_EQ(level.levelTargets->targets[0].CountDrawer.count, 1);
    EXPECT_EQ(level.fields[0]->subLevel, 1);
    // Reading must leave layers at 0. ConvertToLayered skips a field with any other value, and
    // cells in the older form would then never get their stacks.
    EXPECT_EQ(level.fields[0]->layers, 0);
}

TEST(LevelFileReaderTest, TargetEntriesCarrySpritesAndFlags) {
    json document = BaseLevel();
    // Naming the level's kind directly goes together with several target entries, one of which
    // repeats that kind with its own count and sprites.
    document["target"] = "CollectItems";
    document["targets"] = json::parse(R"([
        {"type": "CollectItems", "count": 9, "sprites": ["Item_0", "Item_4"], "uiSprite": "Item_4",
         "notFinishUntilMoveOut": true},
        {"type": "Stars", "count": 2, "showTheScoreForStar": true},
        {"type": "Ingredients", "count": 2}
    ])");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    const auto& targets = result.level->levelData->levelTargets->targets;
    ASSERT_EQ(targets.size(), 3u);
    ASSERT_EQ(targets[0].sprites.size(), 2u);
    EXPECT_EQ(targets[0].sprites[1].icon, "Item_4");
    // Just the sprite named by "uiSprite" is flagged. Item_0 stays in the list but without the
    // flag.
    EXPECT_FALSE(targets[0].sprites[0].uiSprite);
    EXPECT_TRUE(targets[0].sprites[1].uiSprite);
    EXPECT_TRUE(targets[0].NotFinishUntilMoveOut);
    EXPECT_TRUE(targets[1].ShowTheScoreForStar);
    // Without sprites of its own a target counts the images of its kind.
    ASSERT_EQ(targets[2].sprites.size(), 2u);
    EXPECT_EQ(targets[2].sprites[0].icon, "item_ingredient_0");
    EXPECT_EQ(result.level->levelData->target->name, "CollectItems");
}

TEST(LevelFileReaderTest, TargetKindDefaultsToTheFirstTarget) {
    json document = BaseLevel();
    // The one entry is not Stars, so a reader that fell back on Stars instead of the first entry
    // would fail here.
    document["targets"] = json::parse(R"([{"type": "CollectItems", "count": 3, "sprites": ["Item_0"]}])");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    EXPECT_EQ(result.level->levelData->target->name, "CollectItems");
}

TEST(LevelFileReaderTest, LegendFormsBecomeCellDescriptions) {
    json document = BaseLevel();
    // The legend mixes both forms: a list gives the stack from the bottom up, an object gives the
    // single-block members. The "#" entry is used in no row, which is allowed.
    document["fields"][0] = json::parse(R"({
        "maxRows": 2, "maxCols": 3,
        "legend": {
            "S2": ["EmptySquare", "SolidBlock", "SolidBlock"],
            "W": {"block": "SugarSquare", "blockLayer": 2, "obstacle": "WireBlock", "obstacleLayer": 1},
            "#": ["EmptySquare", "JellyBlock"]
        },
        "blocks": [". S2 W", "o o ."]
    })");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    const FieldData& field = Field(result);
    ASSERT_EQ(field.levelSquares.size(), 6u);
    // Cells are stored row by row, so with three columns index 0 is the "." token, 1 is S2, 2 is W
    // and 3 starts the second row.
    EXPECT_TRUE(field.levelSquares[0].IsNone());
    EXPECT_EQ(Kinds(field.levelSquares[1]), (std::vector<SquareTypes>{EmptySquare, SolidBlock, SolidBlock}));
    // For a cell given as a list, block holds the first layer, EmptySquare, and not the SolidBlock
    // on top.
    EXPECT_EQ(field.levelSquares[1].block, EmptySquare);
    // The older single-block form is kept as it is and converted on loading.
    EXPECT_TRUE(field.levelSquares[2].blocks.empty());
    EXPECT_EQ(field.levelSquares[2].block, SugarSquare);
    EXPECT_EQ(field.levelSquares[2].blockLayer, 2);
    EXPECT_EQ(field.levelSquares[2].obstacle, WireBlock);
    // The "o" token needs no legend entry and stands for a single EmptySquare layer.
    EXPECT_EQ(Kinds(field.levelSquares[3]), (std::vector<SquareTypes>{EmptySquare}));
    EXPECT_TRUE(field.levelSquares[5].IsNone());
    // Index 4 is row 1, column 1, as 4 = 1 * 3 + 1. The next check shows that a cell not listed
    // under "directions" points down.
    EXPECT_EQ(field.levelSquares[4].position, (Vector2Int{1, 1}));
    EXPECT_EQ(field.levelSquares[4].direction, Platform::Vector2::down());
}

TEST(LevelFileReaderTest, EnterPointsDefaultToTheTopCellOfEachColumn) {
    json document = BaseLevel();
    document["fields"][0] =
        json::parse(R"({"maxRows": 3, "maxCols": 3, "blocks": [". o .", "o o .", "o o ."]})");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    std::vector<bool> enter;
    for (const auto& cell : Field(result).levelSquares) enter.push_back(cell.enterSquare);
    // Column 0 starts with a NONE cell, so its enter point is one row lower, at index 1 * 3 + 0 =
    // 3. Column 1 enters at index 1, and column 2 has no usable cell and gets none.
    EXPECT_EQ(enter, (std::vector<bool>{false, true, false, true, false, false, false, false, false}));

    document["fields"][0]["enterPoints"] = json::parse("[[1, 2]]");
    result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    enter.clear();
    for (const auto& cell : Field(result).levelSquares) enter.push_back(cell.enterSquare);
    // A given list replaces the defaults instead of adding to them. The pair [1, 2] is column 1,
    // row 2, so index 2 * 3 + 1 = 7 is set, while 1 and 3 are now clear.
    EXPECT_EQ(enter, (std::vector<bool>{false, false, false, false, false, false, false, true, false}));
}

TEST(LevelFileReaderTest, DirectionsAndTeleportsLinkCells) {
    json document = BaseLevel();
    // The field is two columns wide, so [1, 2] is index 2 * 2 + 1 = 5 and [0, 2] is index 4. Cells
    // are written column first.
    document["fields"][0] = json::parse(R"({
        "maxRows": 3, "maxCols": 2, "blocks": ["o o", ". .", "o o"],
        "directions": [{"cell": [1, 2], "direction": [0, 1]}, {"cell": [0, 0], "direction": [1, 0]}],
        "teleports": [{"from": [0, 0], "to": [0, 2]}]
    })");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    const FieldData& field = Field(result);
    // A direction of [0, 1] means up, although row numbers grow downwards. Reading its second
    // number as a row step would turn it round.
    EXPECT_EQ(field.levelSquares[5].direction, Platform::Vector2::up());
    EXPECT_EQ(field.levelSquares[0].direction, Platform::Vector2::right());
    EXPECT_EQ(field.levelSquares[1].direction, Platform::Vector2::down());
    // One teleport entry is recorded at both ends. The start gets the enter flag and the forward
    // link, and the destination gets just the link back, so its own forward link stays at -1, -1.
    EXPECT_TRUE(field.levelSquares[0].isEnterTeleport);
    EXPECT_EQ(field.levelSquares[0].teleportCoordinatesLinked, (Vector2Int{0, 2}));
    EXPECT_EQ(field.levelSquares[4].teleportCoordinatesLinkedBack, (Vector2Int{0, 0}));
    EXPECT_EQ(field.levelSquares[4].teleportCoordinatesLinked, (Vector2Int{-1, -1}));
    EXPECT_FALSE(field.levelSquares[4].isEnterTeleport);
}

TEST(LevelFileReaderTest, PieceTokens) {
    struct Case {
        const char* token;
        ItemsTypes type;
        int color;
        const char* templateName;
        const char* texture;
    };
    // Letters choose the kind and the template, and a digit after them gives the colour. Without a
    // digit the colour is -1 and the texture has no number, as for "V". A bare digit is an
    // ordinary piece, with type NONE and the template "Item".
    const Case cases[] = {
        {"0", ItemsTypes::NONE, 0, "Item", "Item_0"},
        {"5", ItemsTypes::NONE, 5, "Item", "Item_5"},
        {"V3", ItemsTypes::VERTICAL_STRIPED, 3, "VERTICAL_STRIPED", "VERTICAL_STRIPED_3"},
        {"H1", ItemsTypes::HORIZONTAL_STRIPED, 1, "HORIZONTAL_STRIPED", "HORIZONTAL_STRIPED_1"},
        {"P2", ItemsTypes::PACKAGE, 2, "PACKAGE", "PACKAGE_2"},
        {"R0", ItemsTypes::MARMALADE, 0, "MARMALADE", "MARMALADE_0"},
        {"S4", ItemsTypes::SPIRAL, 4, "SPIRAL", "SPIRAL_4"},
        {"T2", ItemsTypes::TimeBomb, 2, "TimeBomb", "TimeBomb_2"},
        {"V", ItemsTypes::VERTICAL_STRIPED, -1, "VERTICAL_STRIPED", "VERTICAL_STRIPED"},
        {"M", ItemsTypes::MULTICOLOR, -1, "MULTICOLOR", "MULTICOLOR"},
        {"I", ItemsTypes::INGREDIENT, -1, "Ingredient", "Ingredient"},
        {"I0", ItemsTypes::INGREDIENT, 0, "Ingredient", "Ingredient_0"},
    };
    for (const Case& c : cases) {
        json document = BaseLevel();
        // Colours must lie below colorLimit, so the "5" token needs a limit of 6.
        document["colorLimit"] = 6;
        // The token goes to row 0, column 1, which is index 1. The underscores around it stand for
        // no piece, and the last check of the loop relies on that for index 0.
        document["fields"][0]["items"] = json::array({std::string("_ ") + c.token + " _", "_ _ _"});
        auto result = Read(document);
        ASSERT_TRUE(result.level) << c.token << ::testing::PrintToString(result.faults);
        const auto& item = Field(result).levelSquares[1].item;
        ASSERT_TRUE(item) << c.token;
        EXPECT_EQ(item->ItemType, c.type) << c.token;
        EXPECT_EQ(item->Color, c.color) << c.token;
        EXPECT_EQ(item->Item, c.templateName) << c.token;
        EXPECT_EQ(item->Texture, c.texture) << c.token;
        EXPECT_FALSE(Field(result).levelSquares[0].item) << c.token;
    }
}

TEST(LevelFileReaderTest, BigBlocksAreSharedByTheCellsTheyCover) {
    json document = BaseLevel();
    // B covers [0, 0] and [1, 0]. R starts in the last column, so it fits only because it is
    // turned, and then covers [2, 0] and [2, 1].
    document["fields"][0] = json::parse(R"({
        "maxRows": 3, "maxCols": 3,
        "legend": {"B": ["EmptySquare", {"type": "BigBlock", "size": [2, 1]}],
                   "R": ["EmptySquare", {"type": "BigBlock", "size": [2, 1], "rotate": true}]},
        "blocks": ["B o R", "o o o", "o o o"]
    })");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    const FieldData& field = Field(result);
    const SquareTypeLayer& owner = field.levelSquares[0].blocks[1];
    // The cell that holds the token owns the block. Its layer has anotherSquare clear and
    // originalPos set to its own place.
    EXPECT_FALSE(owner.anotherSquare);
    EXPECT_EQ(owner.originalPos, (Vector2Int{0, 0}));
    EXPECT_EQ(owner.size, (Vector2Int{2, 1}));
    // This cell was written as a plain "o" with one layer, and the big block next to it adds the
    // second. Its originalPos leads back to the owner.
    ASSERT_EQ(field.levelSquares[1].blocks.size(), 2u);
    const SquareTypeLayer& part = field.levelSquares[1].blocks[1];
    EXPECT_EQ(part.squareType, BigBlock);
    EXPECT_TRUE(part.anotherSquare);
    EXPECT_EQ(part.originalPos, (Vector2Int{0, 0}));
    // A turned block covers size.y columns and size.x rows.
    ASSERT_EQ(field.levelSquares[5].blocks.size(), 2u);
    // Index 5 is column 2, row 1, the lower half of the turned block.
    EXPECT_TRUE(field.levelSquares[5].blocks[1].anotherSquare);
    EXPECT_EQ(field.levelSquares[5].blocks[1].originalPos, (Vector2Int{2, 0}));
    // Index 4, in the middle, lies beside both blocks and must keep its single layer.
    EXPECT_EQ(field.levelSquares[4].blocks.size(), 1u);
}

TEST(LevelFileReaderTest, MarmaladeTargetsGoWithTheMarmaladePiece) {
    json document = BaseLevel();
    // The R1 piece has to stand at [0, 0], the same cell that the marmalade entry names, because
    // the targets are stored on the piece and not on the cell.
    document["fields"][0]["items"] = json::array({"R1 _ _", "_ _ _"});
    document["fields"][0]["marmaladeTargets"] =
        json::parse(R"([{"cell": [0, 0], "targets": [[2, 1], [1, 1]]}])");
    auto result = Read(document);
    ASSERT_TRUE(result.level) << ::testing::PrintToString(result.faults);
    const auto& item = Field(result).levelSquares[0].item;
    EXPECT_TRUE(item->EnableMarmaladeTargets);
    // The positions keep the order of the file, with [2, 1] before [1, 1].
    EXPECT_EQ(item->TargetMarmaladePositions, (std::vector<Vector2Int>{{2, 1}, {1, 1}}));
}

TEST(LevelFileReaderTest, OlderStoreHoldsOneLevelPerElement) {
    json store = {{"version", 1}, {"levels", json::array()}};
    for (int i = 0; i < 2; ++i) {
        json level = BaseLevel();
        // The store carries one version for all its levels, so the elements have none of their
        // own.
        level.erase("version");
        level["limit"] = 10 + i;
        store["levels"].push_back(level);
    }
    RecordReader reader("LevelScriptable.json");
    auto read = LevelFileReader(reader, Catalogue(), 0).ReadLevelScriptable(store);
    ASSERT_TRUE(read) << ::testing::PrintToString(reader.FormattedErrors());
    ASSERT_EQ(read->levels.size(), 2u);
    EXPECT_EQ(read->levels[1]->limit, 11);
    // The reader was given number 0, so the numbers come from the place in the list: the second
    // element becomes level 2.
    EXPECT_EQ(read->levels[1]->levelNum, 2);

    // One bad element makes the whole store fail, even though the first level is still good.
    store["levels"][1]["limit"] = "many";
    // A new reader keeps its own error list, so nothing from the first read can appear in the
    // comparison below.
    RecordReader broken("LevelScriptable.json");
    EXPECT_FALSE(LevelFileReader(broken, Catalogue(), 0).ReadLevelScriptable(store));
    // Formatted errors put the file name in front of the path, and the path names the element by
    // its index in the list, counted from 0.
    EXPECT_EQ(
        broken.FormattedErrors(),
        std::vector<std::string>{
            "LevelScriptable.json: $.levels[1].limit: \"limit\" must be a whole number between 1 and 9999, "
            "found the string \"many\""});
}

// One way to break the base level. The edit works on a fresh copy, and the faults are the complete
// list expected, in order, so one edit must not cause side faults that are not listed.
struct BrokenCase {
    const char* name;
    std::function<void(json&)> edit;
    std::vector<std::string> faults;
};

// Replaces the whole first field, so the text must bring its own maxRows, maxCols and blocks. It
// serves cases where the fault depends on several members fitting together.
void SetField(json& level, const char* text) {
    level["fields"][0] = json::parse(text);
}

TEST(LevelFileReaderTest, BrokenFilesReportEveryFaultWithItsPath) {
    // Paths start at $ for the document and count list entries from 0, while cells inside a
    // message are given as [column, row].
    const BrokenCase cases[] = {
        {"wrong type",
         [](json& l) { l["limit"] = "20"; },
         {"$.limit: \"limit\" must be a whole number between 1 and 9999, found the string \"20\""}},
        {"missing member", [](json& l) { l.erase("limitType"); }, {"$: missing member \"limitType\""}},
        {"unknown member", [](json& l) { l["colourLimit"] = 4; }, {"$: unknown member \"colourLimit\""}},
        {"unknown limit type",
         [](json& l) { l["limitType"] = "STEPS"; },
         {"$.limitType: unknown limit type \"STEPS\""}},
        {"limit out of range", [](json& l) { l["limit"] = 0; }, {"$.limit: must be between 1 and 9999"}},
        {"colours out of range",
         [](json& l) { l["colorLimit"] = 7; },
         {"$.colorLimit: must be between 3 and 6"}},
        {"two stars",
         [](json& l) {
             l["stars"] = json::array({100, 200});
         },
         {"$.stars: expected 3 thresholds, found 2"}},
        {"newer version, nothing else read",
         [](json& l) {
             // The limit is broken too, yet only the version fault is expected. This shows that
             // reading stops at a version it does not know.
             l["version"] = 2;
             l["limit"] = "x";
         },
         {"$.version: version 2 is newer than the supported version 1"}},
        {"unknown target",
         [](json& l) { l["targets"][0]["type"] = "Moon"; },
         {"$.targets[0].type: unknown target \"Moon\""}},
        {"unknown level target",
         [](json& l) { l["target"] = "Moon"; },
         {"$.target: unknown target \"Moon\""}},
        {"target without logic",
         [](json& l) { l["target"] = "WireBlock"; },
         {"$.target: target \"WireBlock\" has no target logic (one of CollectItems, Ingredients, JellyBlock, "
          "SolidBlock, Stars, SugarSquare)"}},
        {"no targets",
         [](json& l) { l["targets"] = json::array(); },
         {"$.targets: a level needs at least one target"}},
        {"neither target nor targets", [](json& l) { l.erase("targets"); }, {"$: missing member \"target\""}},
        {"stars target amount",
         [](json& l) { l["targets"][0]["count"] = 5; },
         {"$.targets[0].count: a Stars target counts 1 to 3 stars"}},
        {"ui sprite not among the sprites",
         [](json& l) { l["targets"][0]["uiSprite"] = "Moon"; },
         {"$.targets[0].uiSprite: \"Moon\" is not one of the sprites"}},
        {"no fields",
         [](json& l) { l["fields"] = json::array(); },
         {"$.fields: a level needs at least one field"}},
        {"field too wide",
         [](json& l) { l["fields"][0]["maxCols"] = 10; },
         {"$.fields[0].maxCols: must be between 1 and 9"}},
        {"row of the wrong width",
         [](json& l) { l["fields"][0]["blocks"][1] = "o o"; },
         {"$.fields[0].blocks[1]: expected 3 cells (maxCols), found 2"}},
        {"wrong number of rows",
         [](json& l) { l["fields"][0]["blocks"] = json::array({"o o o"}); },
         {"$.fields[0].blocks: expected 2 rows (maxRows), found 1"}},
        {"row that is no string",
         [](json& l) { l["fields"][0]["blocks"][0] = 3; },
         {"$.fields[0].blocks[0]: expected a string, found an integer"}},
        {"double space",
         [](json& l) { l["fields"][0]["blocks"][0] = "o  o o"; },
         {"$.fields[0].blocks[0]: tokens must be separated by single spaces"}},
        {"token not in the legend",
         [](json& l) { l["fields"][0]["blocks"][0] = "o X o"; },
         {"$.fields[0].blocks[0]: cell [1, 0]: token \"X\" is not in the legend"}},
        {"unknown block kind",
         [](json& l) {
             // EmptySquare at index 0 is fine, so the path points to index 1. No row uses S, which
             // shows that legend entries are checked even when unused.
             l["fields"][0]["legend"]["S"] = json::array({"EmptySquare", "SolidBlok"});
         },
         {"$.fields[0].legend.S[1]: unknown block kind \"SolidBlok\""}},
        {"unknown block kind in the older form",
         [](json& l) {
             // In the object form the path ends in the member name instead of a list index.
             l["fields"][0]["legend"]["S"] = json::object({{"block", "Stone"}});
         },
         {"$.fields[0].legend.S.block: unknown block kind \"Stone\""}},
        {"built-in token redefined",
         [](json& l) { l["fields"][0]["legend"]["o"] = json::array({"SolidBlock"}); },
         {"$.fields[0].legend.o: \"o\" is built in and cannot be redefined"}},
        {"unknown piece token",
         [](json& l) {
             // The path gives the row of the items list, and the cell in the message adds the
             // column: the second token of row 0 is [1, 0].
             l["fields"][0]["items"] = json::array({"_ X9 _", "_ _ _"});
         },
         {"$.fields[0].items[0]: cell [1, 0]: unknown piece token \"X9\""}},
        {"colour on a multicolour",
         [](json& l) {
             // A multicolour piece has no colour, so "M" is a token but "M2" is not. The first
             // token of the second row is cell [0, 1].
             l["fields"][0]["items"] = json::array({"_ _ _", "M2 _ _"});
         },
         {"$.fields[0].items[1]: cell [0, 1]: unknown piece token \"M2\""}},
        {"piece on a NONE cell",
         [](json& l) {
             // The 3 is a valid piece and within the default five colours, so the NONE cell
             // beneath it is the only thing wrong.
             SetField(
                 l,
                 R"({"maxRows": 2, "maxCols": 3, "blocks": [". o o", "o o o"], "items": ["3 _ _", "_ _ _"]})");
         },
         {"$.fields[0].items[0]: cell [0, 0]: a piece on a NONE cell"}},
        {"piece colour beyond the level's colours",
         [](json& l) {
             // With a limit of 4 the colours run from 0 to 3, so 4 is the first one refused. It
             // stands in the last column of the last row, cell [2, 1].
             l["colorLimit"] = 4;
             l["fields"][0]["items"] = json::array({"_ _ _", "_ _ 4"});
         },
         {"$.fields[0].items[1]: cell [2, 1]: colour 4 is not below colorLimit 4"}},
        {"teleport outside the field",
         [](json& l) { l["fields"][0]["teleports"] = json::parse(R"([{"from": [0, 0], "to": [3, 1]}])"); },
         {"$.fields[0].teleports[0].to: cell [3, 1] is outside the field (3 columns, 2 rows)"}},
        {"teleport from a NONE cell",
         [](json& l) {
             // Both ends lie inside the field and differ from each other, so the NONE cell at the
             // start is the single fault.
             SetField(l, R"({"maxRows": 2, "maxCols": 3, "blocks": [". o o", "o o o"],
                            "teleports": [{"from": [0, 0], "to": [0, 1]}]})");
         },
         {"$.fields[0].teleports[0].from: cell [0, 0] is a NONE cell"}},
        {"teleport to itself",
         [](json& l) { l["fields"][0]["teleports"] = json::parse(R"([{"from": [1, 1], "to": [1, 1]}])"); },
         {"$.fields[0].teleports[0]: a teleport must lead to another cell"}},
        {"direction outside the field",
         [](json& l) {
             // Rows run from 0 to 1 here, so row 2 is the first outside. The direction itself is
             // down, which is allowed, and adds no fault.
             l["fields"][0]["directions"] = json::parse(R"([{"cell": [0, 2], "direction": [0, -1]}])");
         },
         {"$.fields[0].directions[0].cell: cell [0, 2] is outside the field (3 columns, 2 rows)"}},
        {"diagonal direction",
         [](json& l) {
             // The cell is valid, so the fault lands on the direction member. A step along both
             // axes is none of the four allowed pairs.
             l["fields"][0]["directions"] = json::parse(R"([{"cell": [0, 0], "direction": [1, 1]}])");
         },
         {"$.fields[0].directions[0].direction: must be one of [0, -1] (down), [0, 1] (up), [-1, 0] (left), "
          "[1, 0] "
          "(right)"}},
        {"cell that is no pair",
         [](json& l) { l["fields"][0]["enterPoints"] = json::parse(R"([[0, 0, 1]])"); },
         {"$.fields[0].enterPoints[0]: expected [column, row], found an array of 3"}},
        {"enter point outside the field",
         [](json& l) { l["fields"][0]["enterPoints"] = json::parse("[[-1, 0]]"); },
         {"$.fields[0].enterPoints[0]: cell [-1, 0] is outside the field (3 columns, 2 rows)"}},
        {"enter point on a NONE cell",
         [](json& l) {
             // The first point is good and the second is not, so the path must carry index 1.
             SetField(
                 l,
                 R"({"maxRows": 2, "maxCols": 3, "blocks": [". o o", "o o o"], "enterPoints": [[1, 0], [0, 0]]})");
         },
         {"$.fields[0].enterPoints[1]: cell [0, 0] is a NONE cell"}},
        {"big block reaching outside",
         [](json& l) {
             // From column 2 a block two cells wide needs column 3, but the last column is 2. Its
             // two rows would fit, so the width alone is at fault.
             SetField(
                 l,
                 R"({"maxRows": 2, "maxCols": 3, "legend": {"B": ["EmptySquare", {"type": "BigBlock", "size": [2, 2]}]},
                            "blocks": ["o o B", "o o o"]})");
         },
         {"$.fields[0].blocks[0]: cell [2, 0]: the 2x2 BigBlock reaches outside the field"}},
        {"big blocks overlapping",
         [](json& l) {
             // The first block covers columns 0 and 1 and the second covers 1 and 2. They share
             // only [1, 0], so one fault is expected, at that cell.
             SetField(
                 l,
                 R"({"maxRows": 2, "maxCols": 3, "legend": {"B": ["EmptySquare", {"type": "BigBlock", "size": [2, 1]}]},
                            "blocks": ["B B o", "o o o"]})");
         },
         {"$.fields[0].blocks[0]: cell [1, 0] is covered by two big blocks"}},
        {"decreasing stars",
         [](json& l) {
             // There are three thresholds, as required, so this passes the count check and fails
             // on the order. The message repeats the values as they stand in the file.
             l["stars"] = json::array({300, 200, 100});
         },
         {"$.stars: thresholds must not decrease (300, 200, 100)"}},
        {"level-counted target of a block no field holds",
         [](json& l) { l["targets"] = json::parse(R"([{"type": "SolidBlock"}])"); },
         {"$.targets[0].type: no field holds a SolidBlock, so the target would be dropped at level start"}},
        {"every fault of the file",
         [](json& l) {
             // Four faults in different places show that reading goes on after each one. The short
             // row yields just the width fault, and the unknown member comes after the faults of
             // the rows in the same field.
             l["limit"] = "x";
             l["fields"][0]["blocks"][0] = "o o";
             l["fields"][0]["blocks"][1] = "o Q o";
             l["fields"][0]["noRegen"] = true;
         },
         {"$.limit: \"limit\" must be a whole number between 1 and 9999, found the string \"x\"",
          "$.fields[0].blocks[0]: expected 3 cells (maxCols), found 2",
          "$.fields[0].blocks[1]: cell [1, 1]: token \"Q\" is not in the legend",
          "$.fields[0]: unknown member \"noRegen\""}},
    };
    for (const BrokenCase& c : cases) {
        // Each case starts from a new document, so edits never add up from one case to the next.
        json document = BaseLevel();
        c.edit(document);
        auto result = Read(document);
        EXPECT_FALSE(result.level) << c.name;
        // The whole list is compared, so an extra, missing or reordered fault fails the case. The
        // name tells which case it was.
        EXPECT_EQ(result.faults, c.faults) << c.name;
    }
}

TEST(LevelFileReaderTest, SyntaxErrorIsTheOnlyFault) {
    // In the third line two spaces, "limit" in quotes, a colon and a space fill columns 1 to 11,
    // so the comma found in place of a value is at column 12.
    auto result = ReadText("{\n  \"version\": 1,\n  \"limit\": ,\n}");
    EXPECT_FALSE(result.level);
    ASSERT_EQ(result.faults.size(), 1u);
    // Only the start is compared, which leaves the wording after the position open.
    EXPECT_TRUE(result.faults[0].starts_with("$: invalid JSON at line 3, column 12: ")) << result.faults[0];
}

// Example of an added check. It walks the legend entries and not the cells, so a block used in
// many cells is reported once for each layer of the entry that defines it, under that entry's
// path.
void NoBigBlockTemplate(const LevelCheckInput& input, RecordReader& reader) {
    for (const auto& legend : input.legends)
        for (const auto& entry : legend)
            for (const auto& layer : entry.cell.blocks)
                if (layer.squareType == BigBlock) reader.Error(entry.path, "no block template for BigBlock");
}

TEST(LevelFileReaderTest, AddedChecksRunOnEveryLevel) {
    json document = BaseLevel();
    // A block of one cell by one cannot reach outside or overlap here, so the built-in checks pass
    // and the added check is the only possible source of a fault.
    SetField(document,
             R"({"maxRows": 2, "maxCols": 3, "legend": {"B": [{"type": "BigBlock", "size": [1, 1]}]},
                           "blocks": ["o o B", "o o o"]})");
    EXPECT_TRUE(Read(document).level);
    // Checks are registered for the whole process and not for one reader. This one is removed
    // before the expectations run, because later reads of levels with big blocks would otherwise
    // fail too.
    LevelChecks::Add(NoBigBlockTemplate);
    auto result = Read(document);
    LevelChecks::Remove(NoBigBlockTemplate);
    EXPECT_FALSE(result.level);
    EXPECT_EQ(result.faults,
              std::vector<std::string>{"$.fields[0].legend.B: no block template for BigBlock"});
    // The same document is accepted again, which proves that the removal worked.
    EXPECT_TRUE(Read(document).level);
}

}  // namespace
}  // namespace Brisvale::Scripts::Level
