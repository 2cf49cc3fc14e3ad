// The level validator behind `brisvale-level`.
#include "level/level_validator.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/level_file_reader.h"
#include "platform/resources.h"
#include "system/record_reader.h"
#include "targets/target_catalogue_reader.h"

namespace Brisvale::Scripts::Level {

using System::RecordReader;
using TargetScripts::TargetSystem::TargetCatalogueReader;
using TargetScripts::TargetSystem::TargetEditorScriptable;

namespace {

// Checks level data by running the game's own readers over it and collecting the faults they
// record. Run handles the arguments, sets the resources root, loads the target catalogue and hands
// each file to Validate, which picks a reader by file name and returns formatted fault lines. For
// levels without targets of their own, Validate goes on to a separate list file. The catalogue
// must load without faults first, because target names are resolved through it.
constexpr std::string_view Usage = "usage: brisvale-level validate [--resources DIR] FILE...";
constexpr std::string_view Help =
    "Checks level files (Level_N.json, LevelScriptable.json), target lists (TargetLevelN.json) and the\n"
    "target catalogue (TargetEditorScriptable.json) as the game reads them; a level without \"targets\"\n"
    "is checked with Targets/TargetLevelN.json beside it. Prints every fault as FILE: JSON-PATH: message.\n"
    "  --resources DIR  the catalogue and block templates of DIR (default: $BRISVALE_RESOURCES, else the\n"
    "                   game's own)\n"
    "Exit status: 0 every file is good, 1 some file is broken, 2 bad usage.\n";

// The number in a name like "Level_12"; 0 without one.
int LevelNumber(const std::string& stem) {
    // Only digits after the last underscore count: "Level_12" gives 12, while "Level", "Level_"
    // and "Level_5b" give 0.
    std::size_t underscore = stem.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == stem.size()) return 0;
    int number = 0;
    for (char c : stem.substr(underscore + 1)) {
        // Testing the size before multiplying keeps the result within int: the largest value let
        // through, 100000, becomes at most 1000009.
        if (c < '0' || c > '9' || number > 100000) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

// Faults of the file itself come first, followed by those of the target lists its levels rely on;
// an empty result means none were found.
std::vector<std::string> LevelValidator::Validate(
    const std::string& file, const std::shared_ptr<const TargetEditorScriptable>& catalogue) {
    RecordReader reader(file);
    auto source = RecordReader::FileText(file);
    if (!source) {
        std::error_code failure;
        // The error_code overload of exists returns false on a failed lookup instead of throwing,
        // so this path ends in a fault line.
        reader.Error("$", std::filesystem::exists(file, failure) ? "cannot read the file" : "no such file");
        return reader.FormattedErrors();
    }

    std::string stem = std::filesystem::path(file).stem().string();
    int levelNum = LevelNumber(stem);
    // The levels the game would go on to read a target list for, as the loader does, with their paths.
    std::vector<std::pair<std::shared_ptr<LevelData>, std::string>> levels;
    if (stem.starts_with("TargetEditorScriptable")) {
        if (auto document = reader.Parse(*source)) TargetCatalogueReader::Read(*document, reader);
    } else if (stem.starts_with("TargetLevel")) {
        LevelFileReader::ReadSource(*source, reader, catalogue, levelNum, &LevelFileReader::ReadTargetLevel);
    } else if (stem.starts_with("LevelScriptable")) {
        if (auto store = LevelFileReader::ReadSource(*source, reader, catalogue, 0,
                                                     &LevelFileReader::ReadLevelScriptable))
            for (std::size_t i = 0; i < store->levels.size(); ++i)
                levels.emplace_back(store->levels[i], RecordReader::Element("$.levels", i));
    } else if (auto container = LevelFileReader::ReadSource(*source, reader, catalogue, levelNum,
                                                            &LevelFileReader::ReadLevelContainer)) {
        // Number 0 leaves no list file to look for, which matters only when the level brings no
        // targets of its own.
        if (levelNum > 0)
            levels.emplace_back(container->levelData, "$");
        else if (!container->levelData->levelTargets)
            reader.Error("$",
                         "a level without \"targets\" finds its target list by the number in its file "
                         "name (Level_5.json), and this name has none");
    }

    std::vector<std::string> faults = reader.FormattedErrors();
    // ReadSource returns nothing once the reader holds a fault, so a broken level file or store
    // leaves `levels` empty and its target lists are not looked at.
    for (const auto& [level, path] : levels) {
        if (level->levelTargets) continue;
        // For level 5 of Levels/Level_5.json this is Levels/Targets/TargetLevel5.json.
        auto listFile = std::filesystem::path(file).parent_path() /
                        (LevelFileReader::TargetListFile(level->levelNum) + ".json");
        // The list gets its own reader so that its faults name the list file; a missing list is
        // reported through `reader` instead, at the level's path in the file being checked.
        RecordReader listReader(listFile.string());
        if (auto list = RecordReader::FileText(listFile))
            LevelFileReader::ReadSource(*list, listReader, catalogue, level->levelNum,
                                        &LevelFileReader::ReadTargetLevel);
        else
            faults.push_back(reader.Format({path, LevelFileReader::MissingTargetList(level->levelNum)}));
        for (auto& line : listReader.FormattedErrors()) faults.push_back(std::move(line));
    }
    return faults;
}

int LevelValidator::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage << "\n" << Help;
        return 0;
    }
    bool withRoot = args.size() >= 2 && args[1] == "--resources";
    // Files start at index 1 after "validate", or at index 3 after "validate --resources DIR".
    std::size_t first = withRoot ? 3 : 1;
    // The size test also catches `--resources` with no directory or no file after it, so args[2]
    // exists when it is read below.
    if (args.empty() || args[0] != "validate" || first >= args.size()) {
        err << Usage << "\n";
        return 2;
    }
    // This must precede the catalogue lookup, which goes through the resources root.
    if (withRoot) Platform::Resources::SetRoot(args[2]);

    // Target names in level files are looked up in the game's catalogue.
    auto source = RecordReader::ResourceText(TargetCatalogueReader::ResourcePath);
    if (!source) {
        out << TargetCatalogueReader::ResourcePath << ": $: the target catalogue is missing (resources at "
            << Platform::Resources::Root().string() << ")\n";
        return 1;
    }
    RecordReader catalogueReader(source->file);
    auto document = catalogueReader.Parse(*source);
    auto catalogue = document ? TargetCatalogueReader::Read(*document, catalogueReader) : nullptr;
    for (const auto& line : catalogueReader.FormattedErrors()) out << line << "\n";
    // Without the catalogue every target name would read as unknown.
    if (!catalogue || catalogueReader.HasErrors()) return 1;

    bool broken = false;
    for (auto file = args.begin() + first; file != args.end(); ++file) {
        auto faults = Validate(*file, catalogue);
        for (const auto& line : faults) out << line << "\n";
        // A broken file does not end the run: the remaining files are still checked, and the flag
        // stays set for the exit status.
        broken = broken || !faults.empty();
    }
    return broken ? 1 : 0;
}

}  // namespace Brisvale::Scripts::Level
