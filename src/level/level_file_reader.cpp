// Reads level files, the older single-file level store and target lists from their JSON form.
#include "level/level_file_reader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "level/cell_index.h"
#include "level/legend_entry.h"
#include "level/level_check_input.h"
#include "level/level_checks.h"
#include "targets/sub_target_container.h"
#include "targets/target.h"

namespace Brisvale::Scripts::Level {

using Blocks::SquareTypes;
using Items::ItemsTypes;
using nlohmann::json;
using Platform::Vector2Int;
using System::Need;
using System::RecordObject;
using System::RecordReader;
using TargetScripts::Target;
using TargetScripts::TargetSystem::SubTargetContainer;
using TargetScripts::TargetSystem::TargetObject;

namespace {

// In a "blocks" row "." leaves a default-built cell and "o" gives a plain empty square. "_" has a
// meaning only in "items" rows, so a legend may still define it as a block token.
constexpr std::string_view NoneToken = ".";
constexpr std::string_view EmptyToken = "o";
constexpr std::string_view NoPieceToken = "_";
// Only the lower bound is narrowed; the upper one stays at the reader's own default.
constexpr RecordReader::Range NotNegative{0, RecordReader::Range{}.max};
// Bounds the rows and columns of a field, and also the width and height of a big block.
constexpr RecordReader::Range FieldSide{1, FieldData::MaxSide};
// The highest colour number, so pieces use the digits 0 to 5 and colorLimit may be 3 to 6.
// ParseColour reads one digit, so a value above 9 would need a different token form.
constexpr int MaxColour = 5;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Fills both the layer list and the single block member, since a cell can be described either way.
SquareBlocks EmptyCell() {
    SquareBlocks cell;
    cell.blocks.emplace_back(SquareTypes::EmptySquare);
    cell.block = SquareTypes::EmptySquare;
    return cell;
}

// Cuts at every single space and keeps the gaps: "a  b" with two spaces gives "a", "" and "b", and
// a leading or trailing space also gives an empty token. ReadGrid relies on those empty tokens to
// report bad spacing. The views point into the row's own text, so that text must outlive them.
std::vector<std::string_view> SplitTokens(std::string_view row) {
    std::vector<std::string_view> tokens;
    // Without this an empty row would come back as one empty token instead of none.
    if (row.empty()) return tokens;
    std::size_t start = 0;
    while (true) {
        std::size_t space = row.find(' ', start);
        tokens.push_back(
            row.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) return tokens;
        start = space + 1;
    }
}

// A type that is not coloured takes no colour digit, so "M" is accepted and "M3" is not.
struct PieceLetter {
    char letter;
    ItemsTypes type;
    bool coloured;
};

constexpr PieceLetter pieceLetters[] = {
    {'V', ItemsTypes::VERTICAL_STRIPED, true}, {'H', ItemsTypes::HORIZONTAL_STRIPED, true},
    {'P', ItemsTypes::PACKAGE, true},          {'R', ItemsTypes::MARMALADE, true},
    {'S', ItemsTypes::SPIRAL, true},           {'T', ItemsTypes::TimeBomb, true},
    {'I', ItemsTypes::INGREDIENT, true},       {'M', ItemsTypes::MULTICOLOR, false},
};

// The rows (or, from its first row, the columns) of a field's block grid, when it has a usable size.
std::optional<int> GridSide(const json& field, bool columns) {
    // Looks at the raw JSON and reports nothing. ReadGrid goes over the same member later and
    // reports what is wrong with it.
    auto blocks = field.find("blocks");
    if (blocks == field.end() || !blocks->is_array() || blocks->empty()) return std::nullopt;
    std::size_t side = blocks->size();
    if (columns) {
        const json& row = blocks->front();
        if (!row.is_string()) return std::nullopt;
        side = SplitTokens(row.get_ref<const std::string&>()).size();
    }
    // The size found here is used to allocate the cells, so it has to meet the same limits as
    // maxRows and maxCols. An empty first row counts as 0 columns and is turned down.
    if (side < std::size_t(FieldSide.min) || side > std::size_t(FieldSide.max)) return std::nullopt;
    return static_cast<int>(side);
}

// Accepts exactly one digit: "5" gives 5, while "", "6" and "12" give nothing.
std::optional<int> ParseColour(std::string_view text) {
    if (text.size() != 1 || text[0] < '0' || text[0] > '0' + MaxColour) return std::nullopt;
    return text[0] - '0';
}

// "3" a plain piece of colour 3, "V3" a vertical striped one, "V" one of a random colour, "M" a
// multicolour, "I0" an ingredient.
std::optional<ItemForEditor> ParsePiece(std::string_view token) {
    ItemForEditor item;
    // A lone digit is a plain piece and leaves ItemType at its default. Anything else must start
    // with one of the letters in the table.
    if (auto colour = ParseColour(token)) {
        item.Color = *colour;
    } else {
        auto letter = std::find_if(std::begin(pieceLetters), std::end(pieceLetters),
                                   [&](const auto& l) { return !token.empty() && l.letter == token[0]; });
        // An empty token matches no letter and leaves here, so the substr(1) below always has a
        // first character to skip.
        if (letter == std::end(pieceLetters)) return std::nullopt;
        item.ItemType = letter->type;
        std::string_view rest = token.substr(1);
        auto restColour = ParseColour(rest);
        // Text after the letter must be one valid colour digit on a type that takes colours. "V"
        // and "V3" pass; "V9", "V33" and "M3" fail.
        if (!rest.empty() && (!restColour || !letter->coloured)) return std::nullopt;
        // -1 stands for no fixed colour, and the texture name below then gets no number.
        item.Color = restColour.value_or(-1);
    }
    // Plain pieces and ingredients have fixed names here; other types use the name of their enum
    // value.
    switch (item.ItemType) {
        case ItemsTypes::NONE:
            item.Item = "Item";
            break;
        case ItemsTypes::INGREDIENT:
            item.Item = "Ingredient";
            break;
        default:
            item.Item = Items::ItemsTypeName(item.ItemType);
            break;
    }
    item.ItemInterface = Items::ItemsTypeName(item.ItemType);
    if (item.ItemType != ItemsTypes::MULTICOLOR) item.colors = item.Item;
    // The colour is part of the texture name: "3" gives "Item_3" and "I0" gives "Ingredient_0",
    // while "M" keeps the bare name.
    item.Texture = item.Color >= 0 ? item.Item + "_" + std::to_string(item.Color) : item.Item;
    return item;
}

}  // namespace

// The callback runs only when the source parses. Both the level reader and the document end with
// this call, so the callback must not keep references to either.
void LevelFileReader::ReadDocument(
    const RecordReader::Source& source, RecordReader& reader,
    std::shared_ptr<const TargetEditorScriptable> catalogue, int levelNum,
    const std::function<void(LevelFileReader& levelReader, const nlohmann::json& document)>& read) {
    LevelFileReader levelReader(reader, std::move(catalogue), levelNum);
    if (auto document = reader.Parse(source)) read(levelReader, *document);
}

// x is the column and y the row, both counted from 0, so "cell [2, 0]" is the third cell of the
// first row.
std::string LevelFileReader::CellText(Vector2Int cell) {
    return "cell [" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + "]";
}

// Gives the name without its extension, for example "Targets/TargetLevel12" for level 12.
// MissingTargetList adds ".json" for its message.
std::string LevelFileReader::TargetListFile(int levelNum) {
    return "Targets/TargetLevel" + std::to_string(levelNum);
}

std::string LevelFileReader::MissingTargetList(int levelNum) {
    return "level " + std::to_string(levelNum) + " has no \"targets\" member and no target list " +
           TargetListFile(levelNum) + ".json";
}

LevelFileReader::LevelFileReader(RecordReader& reader,
                                 std::shared_ptr<const TargetEditorScriptable> catalogue, int levelNum)
    : reader(reader), catalogue(std::move(catalogue)), levelNum(levelNum) {}

// ReadLevel can hand back a level that has faults, so the error count before and after decides
// whether the result is usable. Errors already in the reader from earlier documents do not count
// against this one.
std::optional<LevelContainer> LevelFileReader::ReadLevelContainer(const json& document) {
    std::size_t faultsBefore = reader.Errors().size();
    auto level = ReadLevel(document, "$", levelNum, true);
    if (!level || reader.Errors().size() != faultsBefore) return std::nullopt;
    return LevelContainer{std::move(level)};
}

// The version stands once at the root, so the levels inside are read without a version check of
// their own. A fault in one level does not stop the others from being read, but any fault means no
// store is returned.
std::optional<LevelScriptable> LevelFileReader::ReadLevelScriptable(const json& document) {
    std::size_t faultsBefore = reader.Errors().size();
    RecordObject root = reader.Object(document, "$");
    if (!root.Valid() || !root.Version(SupportedVersion)) return std::nullopt;
    LevelScriptable store;
    if (const json* levels = root.Array("levels", Need::Required)) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            // A level's number is its position in the array plus one: element 0 becomes level 1.
            // Reordering the array therefore renumbers the levels.
            auto level = ReadLevel((*levels)[i], RecordReader::Element(root.PathOf("levels"), i),
                                   static_cast<int>(i) + 1, false);
            store.levels.push_back(std::move(level));
        }
    }
    root.RejectUnknown();
    if (reader.Errors().size() != faultsBefore) return std::nullopt;
    return store;
}

// Reads a target list that stands in its own document. The entries go through the same
// ReadTargetList as a level's "targets" member, so both follow the same rules.
std::optional<LevelFileReader::TargetLevel> LevelFileReader::ReadTargetLevel(const json& document) {
    std::size_t faultsBefore = reader.Errors().size();
    RecordObject root = reader.Object(document, "$");
    if (!root.Valid() || !root.Version(SupportedVersion)) return std::nullopt;
    std::optional<TargetLevel> list;
    if (const json* targets = root.Find("targets", Need::Required))
        list = ReadTargetList(*targets, root.PathOf("targets"));
    root.RejectUnknown();
    if (reader.Errors().size() != faultsBefore) return std::nullopt;
    return list;
}

// Returns null only when the value is no usable object or its version is refused. With other
// faults it keeps reading, with fallback values, so that one pass shows as many errors as
// possible. Callers must compare error counts before they use the result.
std::shared_ptr<LevelData> LevelFileReader::ReadLevel(const json& value, const std::string& path, int number,
                                                      bool versioned) {
    RecordObject object = reader.Object(value, path);
    if (!object.Valid() || (versioned && !object.Version(SupportedVersion))) return nullptr;
    // Counted from here so that the checks at the end depend on this level's faults alone, not on
    // those of other levels read through the same reader.
    std::size_t faultsBefore = reader.Errors().size();

    auto level = std::make_shared<LevelData>(number);
    level->targetEditorObject = catalogue;
    if (catalogue) level->targetEditorArray = catalogue->targets;
    // The value_or fallbacks in this method fill in after a bad or absent member. For a required
    // member the level is dropped later by the error count, so the fallback only lets reading go
    // on.
    level->limitType =
        object.Enum("limitType", Need::Required, ParseLimit, "limit type").value_or(LIMIT::MOVES);
    level->limit = object.Int("limit", Need::Required, {1, 9999}).value_or(level->limit);
    level->colorLimit =
        object.Int("colorLimit", Need::Optional, {3, MaxColour + 1}).value_or(level->colorLimit);
    ReadStars(object, *level);
    level->enableMarmalade = object.Bool("enableMarmalade").value_or(false);
    level->selectedTutorial = object.Int("selectedTutorial", Need::Optional, NotNegative).value_or(0);
    // Has to come before ReadTarget, which takes its default from the first entry of this list.
    if (const json* targets = object.Find("targets")) {
        if (auto list = ReadTargetList(*targets, object.PathOf("targets")))
            level->levelTargets = std::make_shared<const TargetLevel>(std::move(*list));
    }
    ReadTarget(object, *level);
    ReadSubTargets(object, *level);

    // Holds the legend entries of each field, in the order of the "fields" array, for the level
    // checks.
    std::vector<std::vector<LegendEntry>> legends;
    if (const json* fields = object.Array("fields", Need::Required)) {
        if (fields->empty()) reader.Error(object.PathOf("fields"), "a level needs at least one field");
        for (std::size_t i = 0; i < fields->size(); ++i) {
            // Added before the field is read, even if the field then fails, so index i here stays
            // the same as index i in the JSON array. Nothing else is added while ReadField holds
            // the reference to the last element.
            legends.emplace_back();
            auto field = ReadField((*fields)[i], RecordReader::Element(object.PathOf("fields"), i),
                                   static_cast<int>(i), legends.back());
            if (field) level->fields.push_back(std::move(field));
        }
    }
    object.RejectUnknown();

    // The checks assume a well-formed level.
    if (reader.Errors().size() == faultsBefore)
        LevelChecks::Run(LevelCheckInput{*level, path, legends}, reader);
    // Returned even when faults were found; the callers decide by the error count.
    return level;
}

// Wants exactly three thresholds. With any other number it reports the fault and leaves the star
// members as they were.
void LevelFileReader::ReadStars(RecordObject& object, LevelData& level) {
    const json* stars = object.Array("stars", Need::Required);
    if (!stars) return;
    std::string path = object.PathOf("stars");
    if (stars->size() != 3) {
        reader.Error(path, "expected 3 thresholds, found " + std::to_string(stars->size()));
        return;
    }
    // Maps array positions to members, so element 0 goes to star1 and element 2 to star3.
    int* thresholds[] = {&level.star1, &level.star2, &level.star3};
    for (std::size_t i = 0; i < 3; ++i)
        *thresholds[i] = reader.ReadInt((*stars)[i], RecordReader::Element(path, i), NotNegative).value_or(0);
}

// The name comes from "target" or, without it, from the first entry of "targets". It must then
// pass two lookups: the catalogue, which gives the index, and the kinds that have target logic.
void LevelFileReader::ReadTarget(RecordObject& object, LevelData& level) {
    // Tests that the member is present, not that it was read well. A level with a faulty target
    // list is thus not also blamed for a missing "target".
    bool hasTargetList = object.Find("targets") != nullptr;
    auto name = object.String("target", hasTargetList ? Need::Optional : Need::Required);
    std::string path = object.PathOf("target");
    if (!name) {
        // The level's target logic kind defaults to the kind of its first target.
        if (!level.levelTargets || level.levelTargets->targets.empty()) return;
        // ReadTargetList reports an unknown type and then returns no list, so a list that got this
        // far has types that GetTarget can resolve.
        name = level.levelTargets->targets.front().targetType.GetTarget()->name;
        // Points later errors at the place the name came from, the type of the first target,
        // rather than at a "target" member that is not there.
        path = RecordReader::Member(RecordReader::Element(object.PathOf("targets"), 0), "type");
    }
    // Without a catalogue every name counts as unknown and is reported below.
    int index = catalogue ? catalogue->IndexOf(*name) : -1;
    if (index < 0) {
        reader.Error(path, "unknown target " + Quoted(*name));
        return;
    }
    if (!Target::IsKind(*name)) {
        std::string kinds;
        for (auto kind : Target::KindNames()) kinds += (kinds.empty() ? "" : ", ") + std::string(kind);
        reader.Error(path, "target " + Quoted(*name) + " has no target logic (one of " + kinds + ")");
        return;
    }
    // The index is not negative here, which also means the catalogue is not null.
    level.target = catalogue->targets[index];
    level.targetIndex = index;
}

// The member may be left out. In each entry only the count is required; a missing template or
// extraObject becomes an empty string.
void LevelFileReader::ReadSubTargets(RecordObject& object, LevelData& level) {
    const json* subTargets = object.Array("subTargets");
    if (!subTargets) return;
    for (std::size_t i = 0; i < subTargets->size(); ++i) {
        RecordObject entry =
            reader.Object((*subTargets)[i], RecordReader::Element(object.PathOf("subTargets"), i));
        if (!entry.Valid()) continue;
        auto templateName = entry.String("template").value_or("");
        auto count = entry.Int("count", Need::Required, NotNegative).value_or(0);
        auto extraObject = entry.String("extraObject").value_or("");
        entry.RejectUnknown();
        level.subTargetsContainers.push_back(
            std::make_shared<SubTargetContainer>(std::move(templateName), count, std::move(extraObject)));
    }
}

// Goes through all entries before it decides, so the faults of several targets show together. One
// faulty entry is enough for the whole list to be withheld.
std::optional<LevelFileReader::TargetLevel> LevelFileReader::ReadTargetList(const json& value,
                                                                            const std::string& path) {
    if (!reader.ExpectArray(value, path)) return std::nullopt;
    if (value.empty()) {
        reader.Error(path, "a level needs at least one target");
        return std::nullopt;
    }
    std::size_t faultsBefore = reader.Errors().size();
    TargetLevel list;
    list.catalogue = catalogue;
    for (std::size_t i = 0; i < value.size(); ++i) {
        RecordObject entry = reader.Object(value[i], RecordReader::Element(path, i));
        if (!entry.Valid()) continue;
        TargetObject target;
        // The type is stored as an index, which GetTarget looks up in this catalogue, so the
        // catalogue has to be set before that call.
        target.targetType.catalogue = catalogue;
        std::shared_ptr<const TargetScripts::TargetSystem::TargetContainer> container;
        if (auto type = entry.String("type", Need::Required)) {
            // An unknown name becomes -1, for which GetTarget gives no container; that is how the
            // error below is triggered.
            target.targetType.type = catalogue ? catalogue->IndexOf(*type) : -1;
            container = target.targetType.GetTarget();
            if (!container) reader.Error(entry.PathOf("type"), "unknown target " + Quoted(*type));
        }
        target.CountDrawer.count = entry.Int("count", Need::Optional, NotNegative).value_or(0);
        auto sprites = entry.Strings("sprites");
        // The container's defaults apply only when "sprites" is absent. The extra Find tells that
        // apart from a member that is present but malformed. An explicit empty list stays empty.
        if (!sprites && container && !entry.Find("sprites")) sprites = container->defaultSprites;
        for (auto& icon : sprites.value_or(std::vector<std::string>{}))
            target.sprites.push_back({std::move(icon)});
        // Searched after the defaults are filled in, so uiSprite may name a default sprite. If an
        // icon is listed twice, only the first is marked.
        if (auto uiSprite = entry.String("uiSprite")) {
            auto marked = std::find_if(target.sprites.begin(), target.sprites.end(),
                                       [&](const auto& sprite) { return sprite.icon == *uiSprite; });
            if (marked == target.sprites.end())
                reader.Error(entry.PathOf("uiSprite"), Quoted(*uiSprite) + " is not one of the sprites");
            else
                marked->uiSprite = true;
        }
        target.NotFinishUntilMoveOut = entry.Bool("notFinishUntilMoveOut").value_or(false);
        target.ShowTheScoreForStar = entry.Bool("showTheScoreForStar").value_or(false);
        // The count is optional for other targets and falls back to 0, so a Stars target that
        // leaves it out is reported here too.
        if (container && container->name == "Stars" &&
            (target.CountDrawer.count < 1 || target.CountDrawer.count > 3))
            reader.Error(entry.PathOf("count"), "a Stars target counts 1 to 3 stars");
        entry.RejectUnknown();
        list.targets.push_back(std::move(target));
    }
    if (reader.Errors().size() != faultsBefore) return std::nullopt;
    return list;
}

// Builds one field: size and legend first, then the block grid, then everything that refers to
// cells. Returns null if the object, the size or the block grid is unusable; other faults leave a
// field behind and show only in the error count.
std::shared_ptr<FieldData> LevelFileReader::ReadField(const json& value, const std::string& path, int index,
                                                      std::vector<LegendEntry>& entries) {
    RecordObject object = reader.Object(value, path);
    if (!object.Valid()) return nullptr;
    auto field = std::make_shared<FieldData>();
    // Fields are numbered from 1, so the first array element is sub-level 1.
    field->subLevel = index + 1;
    auto rows = object.Int("maxRows", Need::Required, FieldSide);
    auto cols = object.Int("maxCols", Need::Required, FieldSide);
    field->noRegenLevel = object.Bool("noRegenLevel").value_or(false);
    field->bombTimer = object.Int("bombTimer", Need::Optional, {1, 999}).value_or(field->bombTimer);
    // Must be read before the block grid, whose tokens are looked up in it.
    Legend legend = ReadLegend(object);
    // Tokens whose definition was faulty have no entry and are left out of the list for the
    // checks.
    for (const auto& [token, entry] : legend)
        if (entry) entries.push_back(*entry);

    // After an early exit some members were never looked up, and RejectUnknown would report them
    // as unknown. Calling Find on each one, with the result ignored, marks them as known. A new
    // field member that is read after the block grid must be added to this list.
    auto finish = [&](bool complete) {
        if (!complete)
            for (auto key : {"blocks", "items", "directions", "teleports", "enterPoints", "marmaladeTargets"})
                object.Find(key);
        object.RejectUnknown();
        return complete ? field : nullptr;
    };
    // A field of a bad size is still read at the size its block grid has, so that its other faults
    // show at once.
    const bool sized = rows && cols;
    if (!rows) rows = GridSide(*object.Json(), false);
    if (!cols) cols = GridSide(*object.Json(), true);
    if (!rows || !cols) return finish(false);
    field->maxRows = *rows;
    field->maxCols = *cols;
    // One flat array, row after row; CellIndex turns a column and row into an index using maxCols.
    field->levelSquares.assign(static_cast<std::size_t>(*rows) * *cols, SquareBlocks{});
    // Has to run before the other cell readers: it replaces whole cells, which would wipe out
    // pieces, directions and teleport links, and the later steps test cells for NONE.
    if (!ReadBlockGrid(object, legend, *field)) return finish(false);
    ReadItemGrid(object, *field);
    // Runs after the whole grid is filled, because a big block adds layers to cells to its right
    // and below that must already have their own content.
    PlaceBigBlocks(object.PathOf("blocks"), *field);
    ReadDirections(object, *field);
    ReadTeleports(object, *field);
    ReadEnterPoints(object, *field);
    // Depends on ReadItemGrid, since it extends marmalade pieces that are already on the cells.
    ReadMarmaladeTargets(object, *field);
    return finish(sized);
}

// The member may be absent, which gives an empty legend; the two built-in tokens still work then.
LevelFileReader::Legend LevelFileReader::ReadLegend(RecordObject& object) {
    Legend legend;
    RecordObject members = object.Object("legend");
    if (!members.Valid()) return legend;
    for (const auto& [token, value] : members.Json()->items()) {
        std::string path = members.PathOf(token);
        if (token == NoneToken || token == EmptyToken) {
            reader.Error(path, Quoted(token) + " is built in and cannot be redefined");
        } else if (token.empty() || token.find(' ') != std::string::npos) {
            reader.Error(path, "a token must be non-empty and without spaces");
        } else if (auto cell = ReadCellDescription(value, path)) {
            legend.emplace(token, LegendEntry{token, path, std::move(*cell)});
        } else {
            // The token is kept without a cell. ReadBlockGrid then knows it was defined and does
            // not report each use as missing from the legend, on top of the error already given
            // here.
            legend.emplace(token, std::nullopt);
        }
    }
    return legend;
}

// Accepts three forms: a list of layers, an object with "block" and optional obstacle members, or
// a single layer object. A bare block name is refused here and has to stand inside a list.
std::optional<SquareBlocks> LevelFileReader::ReadCellDescription(const json& value, const std::string& path) {
    SquareBlocks cell;
    if (value.is_array()) {
        if (value.empty()) {
            reader.Error(path, "a layer list must not be empty");
            return std::nullopt;
        }
        // All layers are read even after a bad one, so each reports its own fault.
        bool valid = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto layer = ReadLayer(value[i], RecordReader::Element(path, i));
            if (layer) cell.blocks.push_back(*layer);
            valid = valid && layer;
        }
        // In the layered forms the content is in the blocks list, and the single block member is
        // set to an empty square, as in EmptyCell.
        cell.block = SquareTypes::EmptySquare;
        return valid ? std::optional(cell) : std::nullopt;
    }
    // Must be tested before the plain object case: both are objects, and only the "block" member
    // tells them apart. This form leaves the layer list as it is and fills the block and obstacle
    // members.
    if (value.is_object() && value.contains("block")) {
        std::size_t faultsBefore = reader.Errors().size();
        RecordObject object = reader.Object(value, path);
        constexpr RecordReader::Range layers{0, FieldData::MaxSide};
        cell.block =
            object.Enum("block", Need::Required, Blocks::ParseSquareType, "block kind").value_or(cell.block);
        cell.blockLayer = object.Int("blockLayer", Need::Optional, layers).value_or(cell.blockLayer);
        cell.obstacle = object.Enum("obstacle", Need::Optional, Blocks::ParseSquareType, "block kind")
                            .value_or(cell.obstacle);
        cell.obstacleLayer = object.Int("obstacleLayer", Need::Optional, layers).value_or(cell.obstacleLayer);
        object.RejectUnknown();
        return reader.Errors().size() == faultsBefore ? std::optional(cell) : std::nullopt;
    }
    if (value.is_object()) {
        auto layer = ReadLayer(value, path);
        if (!layer) return std::nullopt;
        cell.blocks.push_back(*layer);
        cell.block = SquareTypes::EmptySquare;
        return cell;
    }
    reader.Error(path,
                 "expected a layer list or an object, found " + std::string(RecordReader::TypeName(value)));
    return std::nullopt;
}

// A layer is either a block kind name, which leaves the other properties at their defaults, or an
// object that can also give a size and a rotation.
std::optional<SquareTypeLayer> LevelFileReader::ReadLayer(const json& value, const std::string& path) {
    if (value.is_string()) {
        auto type = Blocks::ParseSquareType(value.get_ref<const std::string&>());
        if (!type) reader.Error(path, "unknown block kind " + Quoted(value.get_ref<const std::string&>()));
        return type ? std::optional(SquareTypeLayer(*type)) : std::nullopt;
    }
    if (!value.is_object()) {
        reader.Error(path, "expected a block kind name or a layer object, found " +
                               std::string(RecordReader::TypeName(value)));
        return std::nullopt;
    }
    std::size_t faultsBefore = reader.Errors().size();
    RecordObject object = reader.Object(value, path);
    SquareTypeLayer layer;
    layer.squareType = object.Enum("type", Need::Required, Blocks::ParseSquareType, "block kind")
                           .value_or(SquareTypes::NONE);
    // Size is [width, height] before rotation. After a bad pair the fallback is never returned,
    // because the error count makes the method give nothing.
    if (const json* size = object.Find("size"))
        layer.size =
            ReadPair(*size, object.PathOf("size"), FieldSide, "width, height").value_or(Vector2Int{});
    layer.rotate = object.Bool("rotate").value_or(false);
    object.RejectUnknown();
    return reader.Errors().size() == faultsBefore ? std::optional(layer) : std::nullopt;
}

// The first number becomes x and the second y. The names only serve the error message, which tells
// the level author what the two numbers mean.
std::optional<Vector2Int> LevelFileReader::ReadPair(const json& value, const std::string& path,
                                                    RecordReader::Range range, std::string_view names) {
    if (!value.is_array() || value.size() != 2) {
        reader.Error(path, "expected [" + std::string(names) + "], found " +
                               (value.is_array() ? "an array of " + std::to_string(value.size())
                                                 : std::string(RecordReader::TypeName(value))));
        return std::nullopt;
    }
    // Both numbers are read before either is tested, so two bad ones give two errors.
    auto x = reader.ReadInt(value[0], RecordReader::Element(path, 0), range);
    auto y = reader.ReadInt(value[1], RecordReader::Element(path, 1), range);
    if (!x || !y) return std::nullopt;
    return Vector2Int{*x, *y};
}

// The order is column, then row. In a field of 9 columns and 7 rows [8, 6] is the last cell, while
// [6, 8] is outside.
std::optional<Vector2Int> LevelFileReader::ReadCell(const json& value, const std::string& path,
                                                    const FieldData& field) {
    // The pair is read with the default range so that a negative or too large number gets the
    // message below, which names the cell and the field size.
    auto cell = ReadPair(value, path, {}, "column, row");
    if (!cell) return std::nullopt;
    if (cell->x < 0 || cell->y < 0 || cell->x >= field.maxCols || cell->y >= field.maxRows) {
        reader.Error(path, CellText(*cell) + " is outside the field (" + std::to_string(field.maxCols) +
                               " columns, " + std::to_string(field.maxRows) + " rows)");
        return std::nullopt;
    }
    return cell;
}

// An empty result means there is no usable grid, and an empty row inside the result means that row
// was faulty and reported. Callers have to check for both before indexing. The tokens are views
// into the document's strings, so the document must stay alive while they are used.
std::vector<std::vector<std::string_view>> LevelFileReader::ReadGrid(RecordObject& object,
                                                                     std::string_view key,
                                                                     const FieldData& field, Need need) {
    const json* grid = object.Array(key, need);
    if (!grid) return {};
    std::string path = object.PathOf(key);
    // maxRows is at least 1 by now, so a grid that passes here is never empty, and ReadBlockGrid
    // can take an empty result as failure.
    if (grid->size() != static_cast<std::size_t>(field.maxRows)) {
        reader.Error(path, "expected " + std::to_string(field.maxRows) + " rows (maxRows), found " +
                               std::to_string(grid->size()));
        return {};
    }
    std::vector<std::vector<std::string_view>> rows(grid->size());
    for (std::size_t r = 0; r < grid->size(); ++r) {
        std::string rowPath = RecordReader::Element(path, r);
        const json& row = (*grid)[r];
        if (!row.is_string()) {
            // Called only for the error it reports on a value that is not a string; the row stays
            // empty.
            reader.ReadString(row, rowPath);
            continue;
        }
        auto tokens = SplitTokens(row.get_ref<const std::string&>());
        if (std::any_of(tokens.begin(), tokens.end(), [](auto token) { return token.empty(); }))
            reader.Error(rowPath, "tokens must be separated by single spaces");
        else if (tokens.size() != static_cast<std::size_t>(field.maxCols))
            reader.Error(rowPath, "expected " + std::to_string(field.maxCols) + " cells (maxCols), found " +
                                      std::to_string(tokens.size()));
        else
            rows[r] = std::move(tokens);
    }
    return rows;
}

// Fails only when no grid was read at all. Bad rows or tokens are reported and replaced by plain
// cells, so the steps after it can still run.
bool LevelFileReader::ReadBlockGrid(RecordObject& object, const Legend& legend, FieldData& field) {
    auto grid = ReadGrid(object, "blocks", field, Need::Required);
    if (grid.empty()) return false;
    std::string path = object.PathOf("blocks");
    for (int r = 0; r < field.maxRows; ++r) {
        for (int c = 0; c < field.maxCols; ++c) {
            SquareBlocks& cell = field.levelSquares[CellIndex(c, r, field.maxCols)];
            // A cell whose token is at fault reads as a plain cell, so the later checks stay quiet about it.
            cell = EmptyCell();
            // A faulty row has no tokens to index, and its cells stay plain.
            if (grid[r].empty()) continue;
            std::string_view token = grid[r][c];
            if (token == NoneToken) {
                cell = SquareBlocks{};
            } else if (token != EmptyToken) {
                auto entry = legend.find(token);
                if (entry != legend.end()) {
                    // A token known but without a cell had a bad definition. That was reported in
                    // the legend, so the cell just stays plain.
                    if (entry->second) cell = entry->second->cell;
                } else
                    reader.Error(RecordReader::Element(path, r),
                                 CellText({c, r}) + ": token " + Quoted(token) + " is not in the legend");
            }
        }
    }
    // A separate pass, because the assignments above replace the whole cell, position and
    // direction included. Down is the default that ReadDirections may change later.
    for (int r = 0; r < field.maxRows; ++r)
        for (int c = 0; c < field.maxCols; ++c) {
            SquareBlocks& cell = field.levelSquares[CellIndex(c, r, field.maxCols)];
            cell.position = {c, r};
            cell.direction = Platform::Vector2::down();
        }
    return true;
}

// The grid is optional: without it, or after a wrong row count, the loops do not run. Rows found
// faulty by ReadGrid are empty and are skipped the same way.
void LevelFileReader::ReadItemGrid(RecordObject& object, FieldData& field) {
    auto grid = ReadGrid(object, "items", field, Need::Optional);
    std::string path = object.PathOf("items");
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            std::string_view token = grid[r][c];
            // Only "_" means no piece here; the "." and "o" of the block grid are reported as
            // unknown pieces.
            if (token == NoPieceToken) continue;
            Vector2Int position{static_cast<int>(c), static_cast<int>(r)};
            SquareBlocks& cell = field.levelSquares[CellIndex(c, r, field.maxCols)];
            auto item = ParsePiece(token);
            if (!item)
                reader.Error(RecordReader::Element(path, r),
                             CellText(position) + ": unknown piece token " + Quoted(token));
            else if (cell.IsNone())
                reader.Error(RecordReader::Element(path, r), CellText(position) + ": a piece on a NONE cell");
            else
                cell.item = std::make_shared<const ItemForEditor>(std::move(*item));
        }
    }
}

// The cell that holds a big layer is its top left corner. Each other cell it covers gets a copy
// marked anotherSquare: a 2x2 block at column 3, row 1 adds copies to [4, 1], [3, 2] and [4, 2].
void LevelFileReader::PlaceBigBlocks(const std::string& path, FieldData& field) {
    // Cells already taken by a block that covers several cells.
    std::vector<bool> covered(field.levelSquares.size(), false);
    for (int r = 0; r < field.maxRows; ++r) {
        for (int c = 0; c < field.maxCols; ++c) {
            for (auto& layer : field.levelSquares[CellIndex(c, r, field.maxCols)].blocks) {
                // Copies placed by an earlier block are met again as the loops move on. Skipping
                // them keeps them from spreading further as blocks of their own.
                if (layer.anotherSquare || (layer.size.x <= 1 && layer.size.y <= 1)) continue;
                // Set before the copies are made, so every part carries the position of the corner
                // cell.
                layer.originalPos = {c, r};
                // Rotation swaps the sides: a size of [2, 3] covers 3 columns and 2 rows when
                // rotated. The stored size is left unchanged.
                int width = layer.rotate ? layer.size.y : layer.size.x;
                int height = layer.rotate ? layer.size.x : layer.size.y;
                std::string rowPath = RecordReader::Element(path, r);
                std::string name(Blocks::SquareTypeName(layer.squareType));
                // A block may end exactly at the edge. With 9 columns, a width of 2 fits at column
                // 7 (7 + 2 = 9) but not at column 8.
                if (c + width > field.maxCols || r + height > field.maxRows) {
                    reader.Error(rowPath, CellText({c, r}) + ": the " + std::to_string(width) + "x" +
                                              std::to_string(height) + " " + name +
                                              " reaches outside the field");
                    // The block is left out before it marks any cell as covered, so it causes no
                    // overlap errors for its neighbours.
                    continue;
                }
                for (int y = r; y < r + height; ++y) {
                    for (int x = c; x < c + width; ++x) {
                        SquareBlocks& cell = field.levelSquares[CellIndex(x, y, field.maxCols)];
                        std::size_t index = CellIndex(x, y, field.maxCols);
                        // The corner cell is tested as well, so two big layers in one cell are
                        // also reported as an overlap.
                        if (covered[index]) {
                            reader.Error(rowPath, CellText({x, y}) + " is covered by two big blocks");
                        } else if (cell.IsNone()) {
                            reader.Error(rowPath, CellText({c, r}) + ": the " + name + " covers the NONE " +
                                                      CellText({x, y}));
                        } else if (x != c || y != r) {
                            // The corner cell never gets a copy. This matters beyond avoiding a
                            // duplicate: its blocks list is the one being looped over, and growing
                            // it would invalidate the loop and the layer reference.
                            SquareTypeLayer part = layer;
                            part.anotherSquare = true;
                            cell.blocks.push_back(part);
                        }
                        covered[index] = true;
                    }
                }
            }
        }
    }
}

// Replaces the default direction for the listed cells only. Note the two y axes: cell rows count
// downwards from the top, while a direction's y points up, so [0, -1] leads to the next higher row
// number.
void LevelFileReader::ReadDirections(RecordObject& object, FieldData& field) {
    const json* directions = object.Array("directions");
    if (!directions) return;
    std::vector<bool> listed(field.levelSquares.size(), false);
    for (std::size_t i = 0; i < directions->size(); ++i) {
        RecordObject entry =
            reader.Object((*directions)[i], RecordReader::Element(object.PathOf("directions"), i));
        const json* cellValue = entry.Find("cell", Need::Required);
        const json* directionValue = entry.Find("direction", Need::Required);
        // Comes before the test for missing members, so an entry that lacks one still has its
        // unknown members reported.
        entry.RejectUnknown();
        if (!cellValue || !directionValue) continue;
        auto cell = ReadCell(*cellValue, entry.PathOf("cell"), field);
        auto direction = ReadPair(*directionValue, entry.PathOf("direction"), {-1, 1}, "x, y");
        // With each part limited to -1, 0 or 1, a sum of exactly 1 leaves the four straight
        // directions. [0, 0] sums to 0 and [1, 1] to 2, so both are refused.
        if (direction && std::abs(direction->x) + std::abs(direction->y) != 1) {
            reader.Error(entry.PathOf("direction"),
                         "must be one of [0, -1] (down), [0, 1] (up), [-1, 0] (left), [1, 0] (right)");
            direction.reset();
        }
        if (!cell || !direction) continue;
        std::size_t index = CellIndex(cell->x, cell->y, field.maxCols);
        if (listed[index]) reader.Error(entry.PathOf("cell"), CellText(*cell) + " is listed twice");
        listed[index] = true;
        field.levelSquares[index].direction = Platform::Vector2(float(direction->x), float(direction->y));
    }
}

// Links each pair both ways: the entrance stores where it leads and the exit stores where it is
// reached from. A cell can be an entrance once and an exit once, and may be both, so a chain from
// A to B and from B to C is accepted.
void LevelFileReader::ReadTeleports(RecordObject& object, FieldData& field) {
    const json* teleports = object.Array("teleports");
    if (!teleports) return;
    for (std::size_t i = 0; i < teleports->size(); ++i) {
        RecordObject entry =
            reader.Object((*teleports)[i], RecordReader::Element(object.PathOf("teleports"), i));
        const json* fromValue = entry.Find("from", Need::Required);
        const json* toValue = entry.Find("to", Need::Required);
        entry.RejectUnknown();
        if (!fromValue || !toValue) continue;
        auto from = ReadCell(*fromValue, entry.PathOf("from"), field);
        auto to = ReadCell(*toValue, entry.PathOf("to"), field);
        if (!from || !to) continue;
        SquareBlocks& entrance = field.levelSquares[CellIndex(from->x, from->y, field.maxCols)];
        SquareBlocks& exit = field.levelSquares[CellIndex(to->x, to->y, field.maxCols)];
        bool valid = true;
        // Records a fault without leaving the entry, so one teleport can report several at once.
        auto fault = [&](const std::string& path, const std::string& message) {
            reader.Error(path, message);
            valid = false;
        };
        if (*from == *to) fault(entry.Path(), "a teleport must lead to another cell");
        if (entrance.IsNone()) fault(entry.PathOf("from"), CellText(*from) + " is a NONE cell");
        if (exit.IsNone()) fault(entry.PathOf("to"), CellText(*to) + " is a NONE cell");
        if (entrance.isEnterTeleport)
            fault(entry.PathOf("from"), CellText(*from) + " is already a teleport entrance");
        // [-1, -1] marks a cell that is not yet an exit; no real cell has these coordinates.
        if (exit.teleportCoordinatesLinkedBack != Vector2Int{-1, -1})
            fault(entry.PathOf("to"), CellText(*to) + " is already a teleport exit");
        // Nothing is written for a faulty entry, so it does not make a later teleport on the same
        // cells look like a duplicate.
        if (!valid) continue;
        entrance.isEnterTeleport = true;
        entrance.teleportCoordinatesLinked = *to;
        exit.teleportCoordinatesLinkedBack = *from;
    }
}

void LevelFileReader::ReadEnterPoints(RecordObject& object, FieldData& field) {
    const json* enterPoints = object.Array("enterPoints");
    if (!enterPoints) {
        // Array also gives nothing when the member exists but is no array. In that case the
        // defaults must not hide the mistake, so they apply only when the member is absent. An
        // empty array is kept as it is and gives no enter points.
        if (object.Find("enterPoints")) return;
        // By default pieces enter at the top cell of every column.
        for (int c = 0; c < field.maxCols; ++c)
            for (int r = 0; r < field.maxRows; ++r)
                if (SquareBlocks& cell = field.levelSquares[CellIndex(c, r, field.maxCols)]; !cell.IsNone()) {
                    cell.enterSquare = true;
                    // Stops at the first cell from the top that is not NONE. A column made up of
                    // NONE cells gets no enter point.
                    break;
                }
        return;
    }
    for (std::size_t i = 0; i < enterPoints->size(); ++i) {
        std::string path = RecordReader::Element(object.PathOf("enterPoints"), i);
        auto position = ReadCell((*enterPoints)[i], path, field);
        if (!position) continue;
        SquareBlocks& cell = field.levelSquares[CellIndex(position->x, position->y, field.maxCols)];
        if (cell.IsNone())
            reader.Error(path, CellText(*position) + " is a NONE cell");
        else if (cell.enterSquare)
            reader.Error(path, CellText(*position) + " is listed twice");
        cell.enterSquare = true;
    }
}

// Each entry names a cell with a marmalade piece and the cells that piece aims at.
void LevelFileReader::ReadMarmaladeTargets(RecordObject& object, FieldData& field) {
    const json* entries = object.Array("marmaladeTargets");
    if (!entries) return;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        RecordObject entry =
            reader.Object((*entries)[i], RecordReader::Element(object.PathOf("marmaladeTargets"), i));
        const json* cellValue = entry.Find("cell", Need::Required);
        const json* targets = entry.Array("targets", Need::Required);
        entry.RejectUnknown();
        if (!cellValue || !targets) continue;
        auto position = ReadCell(*cellValue, entry.PathOf("cell"), field);
        if (!position) continue;
        SquareBlocks& cell = field.levelSquares[CellIndex(position->x, position->y, field.maxCols)];
        // Also covers a cell with no piece at all, which has to be ruled out before the type is
        // read.
        if (!cell.item || cell.item->ItemType != ItemsTypes::MARMALADE) {
            reader.Error(entry.PathOf("cell"), CellText(*position) + " holds no marmalade piece");
            continue;
        }
        // The cell holds its piece as const, so the piece is copied, extended and put back. A
        // second entry for the same cell starts from the extended copy and adds to its targets.
        auto item = std::make_shared<ItemForEditor>(*cell.item);
        // Switched on even for an empty target list. Targets outside the field are reported and
        // left out, while the others are kept in their order.
        item->EnableMarmaladeTargets = true;
        for (std::size_t t = 0; t < targets->size(); ++t)
            if (auto target =
                    ReadCell((*targets)[t], RecordReader::Element(entry.PathOf("targets"), t), field))
                item->TargetMarmaladePositions.push_back(*target);
        cell.item = std::move(item);
    }
}

}  // namespace Brisvale::Scripts::Level
