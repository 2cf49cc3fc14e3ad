// The authored values of one block kind, read from resources/Blocks/<Kind>.json: passability, hits,
// size, score, images and the layer templates of a multi-layer kind.
#include "blocks/square_block_template.h"

#include <array>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "level/legend_entry.h"
#include "level/level_check_input.h"
#include "platform/debug_log.h"
#include "platform/resources.h"
#include "system/record_object.h"
#include "system/record_reader.h"

namespace Brisvale::Scripts::Blocks {

using nlohmann::json;
using System::Need;
using System::RecordObject;
using System::RecordReader;

namespace {

// Turns a block kind's JSON resource into a SquareBlockTemplate and keeps the result in a static
// cache indexed by kind, which is dropped when the resources root changes. Load reads the text,
// checks the version, hands the rest to Read and then fills in type and name; Read applies
// ReadValues once to the kind and once to each layer. The level check shares the cache but looks
// for the resource first, so a missing one is reported at its place in the level. KindCount is 15,
// from NONE = 0 to BoomBoxBlock = 14, and has to follow the last enumerator.
constexpr int KindCount = static_cast<int>(SquareTypes::BoomBoxBlock) + 1;
constexpr std::string_view Folder = "Blocks/";

// The templates of one resources root; tests and tools switch roots, and each root is read afresh.
struct TemplateCache {
    std::filesystem::path root;
    // Set once a kind has been tried, even if that failed; an empty slot with this flag set means
    // a known failure, which is neither read nor logged again.
    std::array<bool, KindCount> read{};
    std::array<std::optional<SquareBlockTemplate>, KindCount> templates;
};

TemplateCache& Cache() {
    static TemplateCache cache;
    if (cache.root != Platform::Resources::Root()) {
        // Replacing the cache destroys its templates, so a pointer obtained from Find must not be
        // kept across a change of root.
        cache = TemplateCache{};
        cache.root = Platform::Resources::Root();
    }
    return cache;
}

// The members a kind and each of its layers share; a layer starts from its kind's values.
void ReadValues(RecordObject& object, SquareBlockTemplate& into) {
    // An absent member leaves what `into` already holds: the class default for a kind, the kind's
    // value for a layer. With score 100 on the kind, a layer that names no score also gets 100.
    into.canMoveIn = object.Bool("canMoveIn").value_or(into.canMoveIn);
    into.canMoveOut = object.Bool("canMoveOut").value_or(into.canMoveOut);
    into.cannotBeDestroy = object.Bool("cannotBeDestroy").value_or(into.cannotBeDestroy);
    into.undestroyable = object.Bool("undestroyable").value_or(into.undestroyable);
    into.aboveItem = object.Bool("aboveItem").value_or(into.aboveItem);
    into.score = object.Int("score", Need::Optional, {0, 100000}).value_or(into.score);
    into.LastBlock = object.Bool("LastBlock").value_or(into.LastBlock);
    into.sprite = object.String("sprite").value_or(into.sprite);
    if (const json* size = object.Find("sizeInSquares")) {
        std::string path = object.PathOf("sizeInSquares");
        if (!size->is_array() || size->size() != 2) {
            object.Reader().Error(
                path, "expected [width, height], found " + std::string(RecordReader::TypeName(*size)));
            return;
        }
        constexpr RecordReader::Range side{1, 9};
        // Both sides are read before either is tested, so faults in width and height are both
        // recorded; the size changes only when both are good.
        auto w = object.Reader().ReadInt((*size)[0], RecordReader::Element(path, 0), side);
        auto h = object.Reader().ReadInt((*size)[1], RecordReader::Element(path, 1), side);
        if (w && h) into.sizeInSquares = {*w, *h};
    }
}

SquareBlockTemplate* Load(SquareTypes type) {
    TemplateCache& cache = Cache();
    const auto index = static_cast<std::size_t>(type);
    if (cache.read[index]) return cache.templates[index] ? &*cache.templates[index] : nullptr;
    cache.read[index] = true;
    const std::string name(SquareTypeName(type));
    const std::string resource = std::string(Folder) + name;
    auto source = RecordReader::ResourceText(resource);
    if (!source) {
        Platform::Debug::LogError(resource + ": the block template of " + name + " is missing");
        return nullptr;
    }
    RecordReader reader(source->file);
    auto document = reader.Parse(*source);
    std::optional<SquareBlockTemplate> read;
    if (document) {
        RecordObject root = reader.Object(*document, "$");
        if (root.Valid() && root.Version(SquareBlockTemplate::SupportedVersion)) {
            // Read rejects members it has not asked for, and it never asks for "version", so the
            // member is taken out of a copy first.
            json rest = *document;
            rest.erase("version");
            read = SquareBlockTemplate::Read(reader, rest, "$");
        }
    }
    reader.LogErrors();
    // Faults are logged above and the slot stays empty, so later calls for this kind return null
    // from the early exit without reading the resource again.
    if (!read || reader.HasErrors()) return nullptr;
    read->type = type;
    read->name = name;
    // Read leaves type and name at their defaults in the layers too, so they are filled in here
    // before the template moves into the cache.
    for (auto& layer : read->layers) {
        layer.type = type;
        layer.name = name;
    }
    cache.templates[index] = std::move(read);
    return &*cache.templates[index];
}

bool NeedsTemplate(SquareTypes type) {
    // NONE and EmptySquare lie below SugarSquare and need no template. The upper bound also keeps
    // values past the last kind away from the cache arrays in HasTemplate.
    return type >= SquareTypes::SugarSquare && static_cast<int>(type) < KindCount;
}

// A missing template is not logged here: the level check reports it with the place that names it.
bool HasTemplate(SquareTypes type) {
    TemplateCache& cache = Cache();
    const auto index = static_cast<std::size_t>(type);
    if (cache.read[index]) return cache.templates[index].has_value();
    // Looking for the resource before calling Load keeps a missing one out of the log and leaves
    // its read flag unset, so a later Find still logs it.
    if (!Platform::Resources::Locate(std::string(Folder) + std::string(SquareTypeName(type)))) return false;
    return Load(type) != nullptr;
}

}  // namespace

const SquareBlockTemplate* SquareBlockTemplate::Find(SquareTypes type) {
    // Load uses the value as an array index unchecked; a negative one would turn into a huge
    // size_t.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) >= KindCount) {
        Platform::Debug::LogError("Blocks: " + std::to_string(static_cast<int>(type)) +
                                  " is no block kind and has no template");
        return nullptr;
    }
    return Load(type);
}

std::vector<Level::SquareBlocks::BlockTemplateOrder> SquareBlockTemplate::OrderTable() {
    std::vector<Level::SquareBlocks::BlockTemplateOrder> table;
    table.reserve(KindCount);
    // The rows come out in enum order, not in drawing order; each row carries its order value for
    // the caller to sort by.
    for (int kind = 0; kind < KindCount; ++kind) {
        const auto type = static_cast<SquareTypes>(kind);
        if (const SquareBlockTemplate* found = Find(type))
            table.push_back({SquareTypeName(type), found->order, found->layered});
    }
    return table;
}

std::optional<SquareBlockTemplate> SquareBlockTemplate::Read(RecordReader& reader, const json& value,
                                                             const std::string& path) {
    // The caller's reader may already hold faults from elsewhere, so only those added after this
    // point make the read fail.
    const std::size_t faultsBefore = reader.Errors().size();
    RecordObject object = reader.Object(value, path);
    if (!object.Valid()) return std::nullopt;
    SquareBlockTemplate kind;
    // The fallback of 0 only lets reading go on, so that further faults are found in the same
    // pass; the count check at the end rejects the template.
    kind.order = object.Int("order", Need::Required).value_or(0);
    // Has to come before the layers, because each layer starts as a copy of the kind's finished
    // values.
    ReadValues(object, kind);
    if (const json* layers = object.Array("layers")) {
        const std::string layersPath = object.PathOf("layers");
        if (layers->empty()) reader.Error(layersPath, "a layered kind needs at least one layer");
        kind.layered = true;
        for (std::size_t i = 0; i < layers->size(); ++i) {
            RecordObject layerObject = reader.Object((*layers)[i], RecordReader::Element(layersPath, i));
            if (!layerObject.Valid()) continue;
            SquareBlockTemplate layer = kind;
            // The copied kind is already marked as layered, so the mark is taken off the layer
            // again.
            layer.layered = false;
            ReadValues(layerObject, layer);
            // ReadValues does not ask for "order", so a layer that names its own is rejected;
            // layers use the order of their kind.
            layerObject.RejectUnknown();
            kind.layers.push_back(std::move(layer));
        }
    }
    object.RejectUnknown();
    if (reader.Errors().size() != faultsBefore) return std::nullopt;
    return kind;
}

void SquareBlockTemplate::CheckBlockTemplates(const Level::LevelCheckInput& input, RecordReader& reader) {
    for (const auto& legend : input.legends) {
        for (const Level::LegendEntry& entry : legend) {
            auto check = [&](SquareTypes type, const std::string& path) {
                if (!NeedsTemplate(type) || HasTemplate(type)) return;
                const std::string name(SquareTypeName(type));
                reader.Error(path, "the block kind " + name + " has no block template (" +
                                       std::string(Folder) + name + ")");
            };
            const Level::SquareBlocks& cell = entry.cell;
            // A cell without a block list is described by its block and obstacle members, and each
            // is checked under its own member path.
            if (cell.blocks.empty()) {
                check(cell.block, RecordReader::Member(entry.path, "block"));
                check(cell.obstacle, RecordReader::Member(entry.path, "obstacle"));
                continue;
            }
            // The index is added to the path only when the list has several blocks; a single block
            // is reported at the entry's own path.
            for (std::size_t i = 0; i < cell.blocks.size(); ++i)
                check(cell.blocks[i].squareType,
                      cell.blocks.size() > 1 ? RecordReader::Element(entry.path, i) : entry.path);
        }
    }
}

}  // namespace Brisvale::Scripts::Blocks
