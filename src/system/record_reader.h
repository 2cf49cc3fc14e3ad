// Reads stored JSON records and collects every fault as `<file>: <json path>: <message>`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "system/int_range.h"
#include "system/record_error.h"
#include "system/system_types.h"

namespace Brisvale::Scripts::System {

class RecordReader {
public:
    using Range = IntRange;

    // No stored record comes near this; a larger file is refused before it is read.
    static constexpr std::uintmax_t MaxBytes = 4 * 1024 * 1024;

    // The text of a stored record and the file it was read from.
    struct Source {
        std::string file;
        std::string text;          // left empty when the file is larger than MaxBytes
        std::uintmax_t bytes = 0;  // the file's size
    };

    explicit RecordReader(std::string file);

    // nullopt when the file does not exist or cannot be read.
    static std::optional<Source> FileText(const std::filesystem::path& file);
    // nullopt when the resource does not exist.
    static std::optional<Source> ResourceText(std::string_view resourcePath);

    // The document in `source`; nullopt (recorded at "$") when the file is empty or larger than
    // MaxBytes, nests deeper than any record needs, or has a syntax error (with its line and column).
    // A member given twice in an object is recorded with its path, and the document is still given.
    std::optional<nlohmann::json> Parse(const Source& source);
    std::optional<nlohmann::json> Parse(std::string_view text);

    void Error(std::string path, std::string message);
    const std::vector<RecordError>& Errors() const { return errors; }
    bool HasErrors() const { return !errors.empty(); }
    const std::string& File() const { return file; }
    std::string Format(const RecordError& error) const;
    std::vector<std::string> FormattedErrors() const;
    void LogErrors() const;

    // A value of the wrong type (or out of range) is recorded and yields nullopt. `member`, when given,
    // is named in the fault of a value that is no integer.
    std::optional<int> ReadInt(const nlohmann::json& value, const std::string& path, Range range = {},
                               std::string_view member = {});
    std::optional<float> ReadFloat(const nlohmann::json& value, const std::string& path);
    std::optional<bool> ReadBool(const nlohmann::json& value, const std::string& path);
    std::optional<std::string> ReadString(const nlohmann::json& value, const std::string& path);
    bool ExpectArray(const nlohmann::json& value, const std::string& path);
    RecordObject Object(const nlohmann::json& value, std::string path);

    static std::string Member(std::string_view path, std::string_view key);
    static std::string Element(std::string_view path, std::size_t index);
    // "a string", "an integer", ... as used in "expected X, found Y".
    static std::string_view TypeName(const nlohmann::json& value);

private:
    // True (recorded) for an empty file or one larger than MaxBytes.
    bool RefuseSize(std::uintmax_t bytes);
    void WrongType(const nlohmann::json& value, const std::string& path, std::string_view expected);

    std::string file;
    std::vector<RecordError> errors;
};

}  // namespace Brisvale::Scripts::System
