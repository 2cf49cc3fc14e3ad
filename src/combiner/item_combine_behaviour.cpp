// The combination patterns of one special kind, read from resources/Items/<kind>.json: 5 x 5 grids and
// the priority they are tried in.
#include "combiner/item_combine_behaviour.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "system/record_object.h"
#include "system/record_reader.h"

namespace Brisvale::Scripts::System::Combiner {

using nlohmann::json;

namespace {

// Loads the pattern records of one resources folder and looks them up by piece kind. Find()
// searches the list from All(), which calls ReadAll() on first use and again when the resources
// root differs from the cached one. ReadAll() gives each resource its own RecordReader, and Read()
// and ReadGrid() take the fields and grids out through it. Faults gather on that reader, and a
// record with a fault is dropped as a whole. References from All() and pointers from Find() lead
// into the cache, so they must not be kept across a root switch.
constexpr std::string_view Folder = "Items";

// The records of one resources root; tests and tools switch roots, and each root is read afresh.
struct PatternCache {
    std::filesystem::path root;
    bool read = false;
    std::vector<ItemCombineBehaviour> records;
};

// One grid: five strings of five '0' / '1' characters, the top row first.
std::optional<ItemCombineBehaviour::ItemTemplates> ReadGrid(RecordReader& reader, const json& value,
                                                            const std::string& path) {
    constexpr int side = ItemCombineBehaviour::GridSide;
    if (!reader.ExpectArray(value, path)) return std::nullopt;
    if (value.size() != side) {
        reader.Error(path,
                     "expected " + std::to_string(side) + " rows, found " + std::to_string(value.size()));
        return std::nullopt;
    }
    // Only position and item are filled in below; angle, distance and itemRef keep their
    // ItemTemplate defaults.
    ItemCombineBehaviour::ItemTemplates grid;
    bool anySet = false;
    for (int row = 0; row < side; ++row) {
        const std::string rowPath = RecordReader::Element(path, row);
        auto text = reader.ReadString(value[row], rowPath);
        if (!text) return std::nullopt;
        // Both tests must hold: "0110" fails on its length, "01210" on the character 2.
        const bool wellFormed = text->size() == side && text->find_first_not_of("01") == std::string::npos;
        if (!wellFormed) {
            reader.Error(rowPath, "expected " + std::to_string(side) + " characters of 0 and 1, found \"" +
                                      *text + "\"");
            return std::nullopt;
        }
        for (int col = 0; col < side; ++col) {
            // Row-major, with y growing downwards: row 2, column 3 lands at index 13 with position
            // (3, 2).
            ItemTemplate& cell = grid.items[row * side + col];
            cell.position = {float(col), float(row)};
            cell.item = (*text)[col] == '1';
            anySet = anySet || cell.item;
        }
    }
    if (!anySet) {
        reader.Error(path, "a grid with no cell set matches nothing");
        return std::nullopt;
    }
    return grid;
}

std::vector<ItemCombineBehaviour> ReadAll() {
    std::vector<ItemCombineBehaviour> records;
    for (const std::string& resource : Platform::Resources::List(Folder)) {
        auto source = RecordReader::ResourceText(resource);
        if (!source) continue;
        RecordReader reader(source->file);
        auto document = reader.Parse(*source);
        if (document) {
            auto record = ItemCombineBehaviour::Read(reader, *document, "$");
            // Read() counts only the faults added while it reads the fields, so HasErrors() is
            // asked as well to catch those recorded on this reader earlier.
            if (record && !reader.HasErrors()) records.push_back(std::move(*record));
        }
        // Reached when the parse failed too, so faults get logged even if no record was added.
        reader.LogErrors();
    }
    return records;
}

}  // namespace

const std::vector<ItemCombineBehaviour>& ItemCombineBehaviour::All() {
    static PatternCache cache;
    // The flag marks a finished load, so a root that yields no records is not read again on each
    // call.
    if (!cache.read || cache.root != Platform::Resources::Root()) {
        cache.root = Platform::Resources::Root();
        cache.records = ReadAll();
        cache.read = true;
    }
    return cache.records;
}

// A linear search in list order: if two records name the same kind, the earlier one wins.
const ItemCombineBehaviour* ItemCombineBehaviour::Find(Items::ItemsTypes itemType) {
    const auto& all = All();
    auto found = std::find_if(all.begin(), all.end(), [itemType](const ItemCombineBehaviour& record) {
        return record.itemType == itemType;
    });
    return found == all.end() ? nullptr : &*found;
}

std::optional<ItemCombineBehaviour> ItemCombineBehaviour::Read(RecordReader& reader, const json& value,
                                                               const std::string& path) {
    RecordObject root = reader.Object(value, path);
    if (!root.Valid() || !root.Version(SupportedVersion)) return std::nullopt;
    ItemCombineBehaviour record;
    // Counting from here lets a reader that already carries faults still yield this record.
    const std::size_t faultsBefore = reader.Errors().size();
    auto kind =
        root.Enum<Items::ItemsTypes>("itemType", Need::Required, &Items::ParseItemsType, "piece kind");
    // A kind that could not be read is an empty optional, which does not equal NONE, so this fault
    // is not added on top.
    if (kind == Items::ItemsTypes::NONE)
        reader.Error(root.PathOf("itemType"), "a plain piece carries no pattern");
    // Reading goes on with fallback values after a fault, so one pass checks the remaining fields
    // too; the count compared at the end decides whether the record is kept.
    record.itemType = kind.value_or(Items::ItemsTypes::NONE);
    record.priority = root.Int("priority", Need::Required, {0, 10000}).value_or(DefaultPriority);
    if (const json* grids = root.Array("matrix", Need::Required)) {
        if (grids->empty()) reader.Error(root.PathOf("matrix"), "expected at least one grid");
        for (std::size_t i = 0; i < grids->size(); ++i) {
            auto grid = ReadGrid(reader, (*grids)[i], RecordReader::Element(root.PathOf("matrix"), i));
            if (grid) record.matrix.push_back(*grid);
        }
    }
    root.RejectUnknown();
    if (reader.Errors().size() != faultsBefore) return std::nullopt;
    return record;
}

}  // namespace Brisvale::Scripts::System::Combiner
