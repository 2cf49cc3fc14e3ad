// Reads level files, the older single-file level store and target lists from their JSON form; every
// fault is recorded with its JSON path, and the registered level checks run on every level read.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/legend_entry.h"
#include "level/level_container.h"
#include "level/level_record_cache.h"
#include "level/level_scriptable.h"
#include "level/level_types.h"
#include "system/record_object.h"
#include "system/record_reader.h"
#include "targets/target_editor_scriptable.h"
#include "targets/target_level.h"

namespace Brisvale::Scripts::Level {

class LevelFileReader {
public:
    using TargetEditorScriptable = TargetScripts::TargetSystem::TargetEditorScriptable;
    using TargetLevel = TargetScripts::TargetSystem::TargetLevel;

    static constexpr int SupportedVersion = 1;

    // `catalogue` resolves target names; `levelNum` is the number the file is stored under (0: unknown).
    LevelFileReader(System::RecordReader& reader, std::shared_ptr<const TargetEditorScriptable> catalogue,
                    int levelNum);

    // "cell [c, r]", as faults name a cell.
    static std::string CellText(Platform::Vector2Int cell);

    // Each yields nullopt when the document has a fault.
    std::optional<LevelContainer> ReadLevelContainer(const nlohmann::json& document);
    std::optional<LevelScriptable> ReadLevelScriptable(const nlohmann::json& document);
    std::optional<TargetLevel> ReadTargetLevel(const nlohmann::json& document);

    // The record in `source` read with `read`, its faults recorded in `reader`; nullopt when it has any.
    template <typename Record>
    static std::optional<Record> ReadSource(
        const System::RecordReader::Source& source, System::RecordReader& reader,
        std::shared_ptr<const TargetEditorScriptable> catalogue, int levelNum,
        std::optional<Record> (LevelFileReader::*read)(const nlohmann::json&)) {
        std::optional<Record> record;
        ReadDocument(source, reader, std::move(catalogue), levelNum,
                     [&](LevelFileReader& levelReader, const nlohmann::json& document) {
                         record = (levelReader.*read)(document);
                     });
        // A fault the parse found (a member given twice) refuses the record as well.
        if (reader.HasErrors()) record.reset();
        return record;
    }

    // The stored resource at `resourcePath` read with `read`, its faults logged; nullopt when it is
    // missing (`missing` set) or broken. The same text read the same way again gives the record kept
    // from before (LevelRecordCache): level descriptions in it are shared and copied before a change.
    template <typename Record>
    static std::optional<Record> LoadResource(
        std::string_view resourcePath, std::shared_ptr<const TargetEditorScriptable> catalogue, int levelNum,
        std::optional<Record> (LevelFileReader::*read)(const nlohmann::json&), bool& missing) {
        auto source = System::RecordReader::ResourceText(resourcePath);
        missing = !source;
        if (!source) return std::nullopt;
        using Cache = LevelRecordCache<Record>;
        typename Cache::Key key = Cache::KeyOf(source->file, std::move(source->text), catalogue, levelNum);
        if (auto kept = Cache::Find(key)) return kept;
        source->text = key.text;
        System::RecordReader reader(source->file);
        auto record = ReadSource(*source, reader, std::move(catalogue), levelNum, read);
        reader.LogErrors();
        if (record) Cache::Keep(std::move(key), *record);
        return record;
    }

    // A level without a target list of its own has it in this file of the folder of level files
    // ("Targets/TargetLevel5"), without the extension.
    static std::string TargetListFile(int levelNum);
    // The fault of such a level whose target list file is missing.
    static std::string MissingTargetList(int levelNum);

private:
    // Parses `source` into `reader` and hands its document to `read`.
    static void ReadDocument(
        const System::RecordReader::Source& source, System::RecordReader& reader,
        std::shared_ptr<const TargetEditorScriptable> catalogue, int levelNum,
        const std::function<void(LevelFileReader& levelReader, const nlohmann::json& document)>& read);

    // A token whose description is at fault stands for nothing; its fault has been recorded.
    using Legend = std::map<std::string, std::optional<LegendEntry>, std::less<>>;

    // `versioned`: a file of its own, which carries a "version".
    std::shared_ptr<LevelData> ReadLevel(const nlohmann::json& value, const std::string& path, int number,
                                         bool versioned);
    void ReadStars(System::RecordObject& object, LevelData& level);
    void ReadTarget(System::RecordObject& object, LevelData& level);
    void ReadSubTargets(System::RecordObject& object, LevelData& level);
    std::optional<TargetLevel> ReadTargetList(const nlohmann::json& value, const std::string& path);
    std::shared_ptr<FieldData> ReadField(const nlohmann::json& value, const std::string& path, int index,
                                         std::vector<LegendEntry>& entries);
    Legend ReadLegend(System::RecordObject& object);
    std::optional<SquareBlocks> ReadCellDescription(const nlohmann::json& value, const std::string& path);
    std::optional<SquareTypeLayer> ReadLayer(const nlohmann::json& value, const std::string& path);
    bool ReadBlockGrid(System::RecordObject& object, const Legend& legend, FieldData& field);
    void ReadItemGrid(System::RecordObject& object, FieldData& field);
    void PlaceBigBlocks(const std::string& path, FieldData& field);
    void ReadDirections(System::RecordObject& object, FieldData& field);
    void ReadTeleports(System::RecordObject& object, FieldData& field);
    void ReadEnterPoints(System::RecordObject& object, FieldData& field);
    void ReadMarmaladeTargets(System::RecordObject& object, FieldData& field);
    // Row strings of a grid member with the right number of rows; empty when it has a fault.
    std::vector<std::vector<std::string_view>> ReadGrid(System::RecordObject& object, std::string_view key,
                                                        const FieldData& field, System::Need need);
    // A pair of integers in `range`; `names` says what they are ("column, row").
    std::optional<Platform::Vector2Int> ReadPair(const nlohmann::json& value, const std::string& path,
                                                 System::RecordReader::Range range, std::string_view names);
    // A [column, row] pair inside the field.
    std::optional<Platform::Vector2Int> ReadCell(const nlohmann::json& value, const std::string& path,
                                                 const FieldData& field);

    System::RecordReader& reader;
    std::shared_ptr<const TargetEditorScriptable> catalogue;
    int levelNum;
};

}  // namespace Brisvale::Scripts::Level
