// The level validator behind `brisvale-level`.
#include "level/level_validator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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

constexpr std::string_view Usage = "usage: brisvale-level validate [--resources DIR] FILE...";

// The number in a name like "Level_12"; 0 without one.
int LevelNumber(const std::string& stem) {
    std::size_t underscore = stem.rfind('_');
    if (underscore == std::string::npos || underscore + 1 == stem.size()) return 0;
    int number = 0;
    for (char c : stem.substr(underscore + 1)) {
        if (c < '0' || c > '9' || number > 100000) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

std::vector<std::string> LevelValidator::Validate(
    const std::string& file, const std::shared_ptr<const TargetEditorScriptable>& catalogue) {
    RecordReader reader(file);
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    if (!stream || !(text << stream.rdbuf())) {
        reader.Error("$", "cannot read the file");
        return reader.FormattedErrors();
    }
    auto document = reader.Parse(text.str());
    if (!document) return reader.FormattedErrors();

    std::string stem = std::filesystem::path(file).stem().string();
    LevelFileReader levels(reader, catalogue, LevelNumber(stem));
    if (stem.starts_with("TargetEditorScriptable"))
        TargetCatalogueReader::Read(*document, reader);
    else if (stem.starts_with("TargetLevel"))
        levels.ReadTargetLevel(*document);
    else if (stem.starts_with("LevelScriptable"))
        levels.ReadLevelScriptable(*document);
    else
        levels.ReadLevelContainer(*document);
    return reader.FormattedErrors();
}

int LevelValidator::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool withRoot = args.size() >= 2 && args[1] == "--resources";
    std::size_t first = withRoot ? 3 : 1;
    if (args.empty() || args[0] != "validate" || first >= args.size()) {
        err << Usage << "\n";
        return 2;
    }
    if (withRoot) Platform::Resources::SetRoot(args[2]);

    // Target names in level files are looked up in the game's catalogue.
    auto source = RecordReader::ResourceText(TargetCatalogueReader::ResourcePath);
    if (!source) {
        out << TargetCatalogueReader::ResourcePath << ": $: the target catalogue is missing (resources at "
            << Platform::Resources::Root().string() << ")\n";
        return 1;
    }
    RecordReader catalogueReader(source->file);
    auto document = catalogueReader.Parse(source->text);
    auto catalogue = document ? TargetCatalogueReader::Read(*document, catalogueReader) : nullptr;
    for (const auto& line : catalogueReader.FormattedErrors()) out << line << "\n";
    // Without the catalogue every target name would read as unknown.
    if (!catalogue) return 1;

    bool broken = false;
    for (auto file = args.begin() + first; file != args.end(); ++file) {
        auto faults = Validate(*file, catalogue);
        for (const auto& line : faults) out << line << "\n";
        broken = broken || !faults.empty();
    }
    return broken ? 1 : 0;
}

}  // namespace Brisvale::Scripts::Level
