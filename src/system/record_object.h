// One JSON object of a stored record: typed members, missing required ones and unknown ones reported.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/debug_log.h"
#include "system/record_reader.h"

namespace Brisvale::Scripts::System {

enum class Need { Optional, Required };

class RecordObject {
public:
    // `object` that is not a JSON object (or null) makes an invalid view whose members are all absent.
    RecordObject(RecordReader& reader, const nlohmann::json* object, std::string path);

    bool Valid() const { return object != nullptr; }
    // The object itself; null when invalid.
    const nlohmann::json* Json() const { return object; }
    const std::string& Path() const { return path; }
    RecordReader& Reader() const { return *reader; }
    std::string PathOf(std::string_view key) const { return RecordReader::Member(path, key); }

    // The member, marked as known; null when absent (a required one is then recorded as missing).
    const nlohmann::json* Find(std::string_view key, Need need = Need::Optional);

    std::optional<int> Int(std::string_view key, Need need = Need::Optional, RecordReader::Range range = {});
    std::optional<float> Float(std::string_view key, Need need = Need::Optional);
    std::optional<bool> Bool(std::string_view key, Need need = Need::Optional);
    std::optional<std::string> String(std::string_view key, Need need = Need::Optional);
    // The member when it is an array.
    const nlohmann::json* Array(std::string_view key, Need need = Need::Optional);
    RecordObject Object(std::string_view key, Need need = Need::Optional);
    // An array of strings.
    std::optional<std::vector<std::string>> Strings(std::string_view key, Need need = Need::Optional);

    // A member name of an enumeration; an unknown one is recorded as `unknown <what> "<text>"`.
    template <typename E>
    std::optional<E> Enum(std::string_view key, Need need, std::optional<E> (*parse)(std::string_view),
                          std::string_view what) {
        auto text = String(key, need);
        if (!text) return std::nullopt;
        auto value = parse(*text);
        if (!value) reader->Error(PathOf(key), "unknown " + std::string(what) + " \"" + *text + "\"");
        return value;
    }

    // The required "version" member of a stored record; false (and recorded) when it is missing or newer
    // than `supported`, in which case the rest of the record is not read.
    bool Version(int supported);

    // The stored settings record at `resourcePath`: `read` gets its root object once the version is
    // accepted, and every fault is logged. False when the resource is missing (logged) or unreadable.
    static bool ReadResource(std::string_view resourcePath, int supportedVersion,
                             const std::function<void(RecordObject& root)>& read);

    // Every member not asked for so far is recorded as unknown (a misspelt member would otherwise be
    // ignored without a word).
    void RejectUnknown();

private:
    RecordReader* reader;
    const nlohmann::json* object;
    std::string path;
    std::vector<std::string> known;
};

}  // namespace Brisvale::Scripts::System
