// One JSON object of a stored record: typed members, missing required ones and unknown ones reported.
#include "system/record_object.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/debug_log.h"
#include "system/parsed_record_cache.h"

namespace Brisvale::Scripts::System {

using nlohmann::json;

// Gives typed access to one JSON object and reports what is wrong with it through a RecordReader.
// The typed getters go through Find, which notes the key as known, and the reader then checks the
// value and records faults under the member's path. RejectUnknown compares the object's keys with
// the noted ones, so it has to run after the last getter. The reader and the JSON are borrowed and
// must outlive the view.
RecordObject::RecordObject(RecordReader& reader, const json* object, std::string path)
    : reader(&reader), object(object && object->is_object() ? object : nullptr), path(std::move(path)) {}

const json* RecordObject::Find(std::string_view key, Need need) {
    // An invalid view records no missing members, so one value of the wrong type does not add a
    // fault for each required member.
    if (!object) return nullptr;
    known.emplace_back(key);
    auto it = object->find(key);
    // A JSON null counts as present, so it fails the type check even for an optional member.
    if (it != object->end()) return &*it;
    if (need == Need::Required) reader->Error(path, "missing member \"" + std::string(key) + "\"");
    return nullptr;
}

std::optional<int> RecordObject::Int(std::string_view key, Need need, RecordReader::Range range) {
    const json* value = Find(key, need);
    return value ? reader->ReadInt(*value, PathOf(key), range, key) : std::nullopt;
}

std::optional<float> RecordObject::Float(std::string_view key, Need need) {
    const json* value = Find(key, need);
    return value ? reader->ReadFloat(*value, PathOf(key)) : std::nullopt;
}

std::optional<bool> RecordObject::Bool(std::string_view key, Need need) {
    const json* value = Find(key, need);
    return value ? reader->ReadBool(*value, PathOf(key)) : std::nullopt;
}

std::optional<std::string> RecordObject::String(std::string_view key, Need need) {
    const json* value = Find(key, need);
    return value ? reader->ReadString(*value, PathOf(key)) : std::nullopt;
}

const json* RecordObject::Array(std::string_view key, Need need) {
    const json* value = Find(key, need);
    return value && reader->ExpectArray(*value, PathOf(key)) ? value : nullptr;
}

RecordObject RecordObject::Object(std::string_view key, Need need) {
    const json* value = Find(key, need);
    if (!value) return RecordObject(*reader, nullptr, PathOf(key));
    return reader->Object(*value, PathOf(key));
}

std::optional<std::vector<std::string>> RecordObject::Strings(std::string_view key, Need need) {
    const json* array = Array(key, need);
    if (!array) return std::nullopt;
    std::vector<std::string> strings;
    strings.reserve(array->size());
    bool valid = true;
    // Reading goes on past a bad element so that each one is recorded: ["a", 3, null] gives faults
    // at [1] and [2] and no list.
    for (std::size_t i = 0; i < array->size(); ++i) {
        auto text = reader->ReadString((*array)[i], RecordReader::Element(PathOf(key), i));
        if (text) strings.push_back(std::move(*text));
        valid = valid && text;
    }
    if (!valid) return std::nullopt;
    return strings;
}

bool RecordObject::ReadResource(std::string_view resourcePath, int supportedVersion,
                                const std::function<void(RecordObject& root)>& read) {
    auto source = RecordReader::ResourceText(resourcePath);
    if (!source) {
        Platform::Debug::LogError(std::string(resourcePath) + ": the settings record is missing");
        return false;
    }
    RecordReader reader(source->file);
    const auto document = ParsedRecordCache::Parse(reader, *source);
    RecordObject root(reader, document.get(), "$");
    // Called only for the fault it records, when the text parsed but its top value is not an
    // object, such as [].
    if (document && !root.Valid()) reader.Object(*document, "$");
    bool readable = root.Valid() && root.Version(supportedVersion);
    if (readable) {
        read(root);
        root.RejectUnknown();
    }
    reader.LogErrors();
    // Faults recorded while `read` ran do not change the result; it tells only that the root and
    // version were accepted.
    return readable;
}

bool RecordObject::Version(int supported) {
    auto version = Int("version", Need::Required, {1, RecordReader::Range{}.max});
    if (!version) return false;
    // Older versions pass: with 3 supported, 2 is accepted, 4 is refused here, and 0 has already
    // failed the range above.
    if (*version <= supported) return true;
    reader->Error(PathOf("version"), "version " + std::to_string(*version) +
                                         " is newer than the supported version " + std::to_string(supported));
    return false;
}

void RecordObject::RejectUnknown() {
    if (!object) return;
    for (const auto& [key, value] : object->items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            reader->Error(path, "unknown member \"" + key + "\"");
}

}  // namespace Brisvale::Scripts::System
