// Reads the target catalogue from its stored JSON form.
#include "targets/target_catalogue_reader.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/debug_log.h"
#include "system/record_object.h"

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

using nlohmann::json;
using System::Need;
using System::RecordObject;
using System::RecordReader;

namespace {

// The last catalogue read without faults, with the text it was read from. It outlives a game: the
// next game of this thread that reads the same text gets the same catalogue, and the level records
// read with it (LevelRecordCache) stay valid.
struct CatalogueRead {
    std::string file;
    std::string text;
    std::shared_ptr<const TargetEditorScriptable> catalogue;
};
thread_local CatalogueRead lastRead;

LocalizationIndex ReadText(RecordObject& entry, std::string_view key) {
    LocalizationIndex text;
    RecordObject object = entry.Object(key);
    text.text = object.String("text", Need::Required).value_or("");
    text.index = object.Int("index", Need::Optional, {0, RecordReader::Range{}.max}).value_or(0);
    object.RejectUnknown();
    return text;
}

std::shared_ptr<TargetContainer> ReadEntry(RecordReader& reader, RecordObject& entry) {
    auto container = std::make_shared<TargetContainer>();
    auto name = entry.String("name", Need::Required);
    if (name && name->empty()) reader.Error(entry.PathOf("name"), "must not be empty");
    container->name = name.value_or("");
    container->localization.description = ReadText(entry, "description");
    container->localization.failed = ReadText(entry, "failed");
    container->collectAction =
        entry.Enum("collectAction", Need::Required, ParseCollectingType, "collect action")
            .value_or(CollectingTypes::Destroy);
    container->setCount =
        entry.Enum("setCount", Need::Required, ParseSetCount, "count source").value_or(SetCount::Manually);
    container->CanSwithSublevel = entry.Bool("CanSwithSublevel").value_or(false);
    container->defaultSprites = entry.Strings("defaultSprites").value_or(std::vector<std::string>{});
    container->templates = entry.Strings("templates").value_or(std::vector<std::string>{});
    entry.RejectUnknown();
    return container;
}

}  // namespace

std::shared_ptr<const TargetEditorScriptable> TargetCatalogueReader::Read(const json& document,
                                                                          RecordReader& reader) {
    std::size_t faultsBefore = reader.Errors().size();
    RecordObject root = reader.Object(document, "$");
    if (!root.Valid() || !root.Version(SupportedVersion)) return nullptr;
    auto catalogue = std::make_shared<TargetEditorScriptable>();
    if (const json* targets = root.Array("targets", Need::Required)) {
        std::string targetsPath = root.PathOf("targets");
        for (std::size_t i = 0; i < targets->size(); ++i) {
            std::string path = RecordReader::Element(targetsPath, i);
            RecordObject entry = reader.Object((*targets)[i], path);
            if (!entry.Valid()) continue;
            auto container = ReadEntry(reader, entry);
            if (!container->name.empty() && catalogue->IndexOf(container->name) >= 0)
                reader.Error(entry.PathOf("name"), "target \"" + container->name + "\" is listed twice");
            catalogue->targets.push_back(std::move(container));
        }
    }
    root.RejectUnknown();
    return reader.Errors().size() == faultsBefore ? catalogue : nullptr;
}

std::shared_ptr<const TargetEditorScriptable> TargetCatalogueReader::LoadResource() {
    auto source = RecordReader::ResourceText(ResourcePath);
    if (!source) {
        Platform::Debug::LogError(std::string(ResourcePath) + ": the target catalogue is missing");
        return nullptr;
    }
    // A level start reads the catalogue several times: the same text gives the same catalogue, which
    // nobody changes. A faulty one is read (and its faults logged) every time.
    if (lastRead.catalogue && lastRead.file == source->file && lastRead.text == source->text)
        return lastRead.catalogue;
    RecordReader reader(source->file);
    auto document = reader.Parse(*source);
    auto catalogue = document ? Read(*document, reader) : nullptr;
    if (reader.HasErrors()) catalogue = nullptr;
    reader.LogErrors();
    if (catalogue) lastRead = {std::move(source->file), std::move(source->text), catalogue};
    return catalogue;
}

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
