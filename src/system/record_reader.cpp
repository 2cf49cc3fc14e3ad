// Reads stored JSON records and collects every fault with its file and JSON path.
#include "system/record_reader.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/debug_log.h"
#include "platform/resources.h"
#include "system/record_object.h"
#include "system/record_structure.h"

namespace Brisvale::Scripts::System {

using nlohmann::json;

namespace {

// Fetches stored text, parses it and checks single values, collecting faults in a list. FileText
// or ResourceText gets the bytes; Parse refuses a bad size, checks the structure and only then
// runs the JSON parser. The Read functions give an empty optional after recording a fault. Faults
// stay in the order found, so callers can compare the count before and after a step to learn
// whether it went well, and LogErrors writes them out at the end.
bool IsIdentifier(std::string_view key) {
    if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// nlohmann reports the byte just past the offending character; line and column count from 1.
std::string Position(std::string_view text, std::size_t byte) {
    std::size_t offending = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::string_view before = text.substr(0, offending);
    std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
    std::size_t lastNewline = before.rfind('\n');
    std::size_t column = lastNewline == std::string_view::npos ? offending + 1 : offending - lastNewline;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words without its exception tag and position.
std::string Detail(const char* what) {
    std::string_view text(what);
    std::size_t column = text.find(", column ");
    // The text wanted follows ": " after the column, or "] " when the message has no position.
    // Both separators are two characters long, hence the step of 2 below. With neither, the whole
    // message is kept.
    std::size_t colon = column == std::string_view::npos ? text.find("] ") : text.find(": ", column);
    if (colon == std::string_view::npos) return std::string(text);
    return std::string(text.substr(colon + 2));
}

// "between 1 and 9999", "of at least 0", or nothing for an unbounded range.
std::string RangeWords(RecordReader::Range range) {
    constexpr RecordReader::Range unbounded;
    // A limit left at its default counts as absent, so {0, 100000} gives " between 0 and 100000"
    // and a lower limit of 1 alone gives " of at least 1".
    if (range.min != unbounded.min && range.max != unbounded.max)
        return " between " + std::to_string(range.min) + " and " + std::to_string(range.max);
    if (range.min != unbounded.min) return " of at least " + std::to_string(range.min);
    if (range.max != unbounded.max) return " of at most " + std::to_string(range.max);
    return "";
}

// A scalar as the file has it ("20.5", "the string \"9\""); the type for anything else.
std::string Found(const json& value) {
    constexpr std::size_t shownCharacters = 40;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // A longer string falls through to its type name, which keeps the log line short.
        if (text.size() <= shownCharacters) return "the string " + value.dump();
    } else if (value.is_primitive()) {
        return value.dump();
    }
    return std::string(RecordReader::TypeName(value));
}

std::string RangeMessage(RecordReader::Range range, bool above) {
    constexpr RecordReader::Range unbounded;
    if (range.min != unbounded.min && range.max != unbounded.max)
        return "must be between " + std::to_string(range.min) + " and " + std::to_string(range.max);
    // With a limit on one side only, the message names the side that was broken, so a value above
    // the default maximum is told that maximum.
    return above ? "must be at most " + std::to_string(range.max)
                 : "must be at least " + std::to_string(range.min);
}

}  // namespace

RecordReader::RecordReader(std::string file) : file(std::move(file)) {}

std::optional<RecordReader::Source> RecordReader::FileText(const std::filesystem::path& file) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure)) return std::nullopt;
    Source source{file.string(), "", std::filesystem::file_size(file, failure)};
    if (failure) return std::nullopt;
    // Returned without its text; the size alone lets Parse refuse it and report the real number of
    // bytes.
    if (source.bytes > MaxBytes) return source;
    // Binary mode keeps newlines untranslated, so the bytes read match the file size.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // One block read of the size just seen, then whatever a writer added since; a character at a time
    // costs more than the parse of a small record.
    source.text.resize(source.bytes);
    in.read(source.text.data(), std::streamsize(source.bytes));
    // Cuts the buffer to what arrived, in case the file shrank after its size was taken. Such a
    // short read also fails the stream, so nothing is appended below.
    source.text.resize(std::size_t(in.gcount()));
    if (in) source.text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return source;
}

std::optional<RecordReader::Source> RecordReader::ResourceText(std::string_view resourcePath) {
    auto located = Platform::Resources::Locate(resourcePath);
    // Not logged here; the caller decides what a missing resource means.
    if (!located) return std::nullopt;
    auto source = FileText(*located);
    if (!source) Platform::Debug::LogError("Resources: cannot read " + located->string());
    return source;
}

bool RecordReader::RefuseSize(std::uintmax_t bytes) {
    if (bytes == 0) {
        Error("$", "the file is empty");
        return true;
    }
    if (bytes <= MaxBytes) return false;
    Error("$", "the file has " + std::to_string(bytes) + " bytes; a stored record may have at most " +
                   std::to_string(MaxBytes) + " (4 MB)");
    return true;
}

std::optional<json> RecordReader::Parse(const Source& source) {
    // The recorded size goes first, because an oversized source carries no text and would
    // otherwise be reported as empty. The text is measured again in the other overload, since it
    // may have grown while being read.
    if (RefuseSize(source.bytes)) return std::nullopt;
    return Parse(source.text);
}

std::optional<json> RecordReader::Parse(std::string_view text) {
    if (RefuseSize(text.size())) return std::nullopt;
    RecordStructure::Faults structure = RecordStructure::Check(text);
    if (structure.tooDeep) {
        errors.push_back(std::move(*structure.tooDeep));
        return std::nullopt;
    }
    // Repeated members do not stop the parse, as nlohmann accepts them silently. A document can
    // therefore come back although faults were recorded.
    for (auto& duplicate : structure.duplicates) errors.push_back(std::move(duplicate));
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so its handler must stand first; it also
        // carries the byte position.
        Error("$", "invalid JSON at " + Position(text, e.byte) + ": " + Detail(e.what()));
    } catch (const json::exception& e) {
        // Reached by, for example, a number too large for a double, such as 1e999.
        Error("$", std::string("invalid JSON: ") + Detail(e.what()));
    }
    return std::nullopt;
}

void RecordReader::Error(std::string path, std::string message) {
    errors.push_back({std::move(path), std::move(message)});
}

std::string RecordReader::Format(const RecordError& error) const {
    return file + ": " + error.path + ": " + error.message;
}

std::vector<std::string> RecordReader::FormattedErrors() const {
    std::vector<std::string> lines;
    lines.reserve(errors.size());
    for (const auto& error : errors) lines.push_back(Format(error));
    return lines;
}

void RecordReader::LogErrors() const {
    // The list is not cleared, so a second call would log the same faults again.
    for (const auto& error : errors) Platform::Debug::LogError(Format(error));
}

void RecordReader::WrongType(const json& value, const std::string& path, std::string_view expected) {
    Error(path, "expected " + std::string(expected) + ", found " + std::string(TypeName(value)));
}

std::optional<int> RecordReader::ReadInt(const json& value, const std::string& path, Range range,
                                         std::string_view member) {
    // The test is on how the number is written: 20 passes, 20.0 is a floating-point value and is
    // refused.
    if (!value.is_number_integer()) {
        std::string subject = member.empty() ? "" : "\"" + std::string(member) + "\" ";
        Error(path, subject + "must be a whole number" + RangeWords(range) + ", found " + Found(value));
        return std::nullopt;
    }
    // Compared as unsigned first, because 18446744073709551615 would turn into -1 when read as a
    // signed 64-bit number.
    bool tooLarge = value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(range.max);
    std::int64_t number = tooLarge ? range.max : value.get<std::int64_t>();
    if (tooLarge || number < range.min || number > range.max) {
        Error(path, RangeMessage(range, tooLarge || number > range.max));
        return std::nullopt;
    }
    // Ranges passed in must lie within int, or this cast would change the number.
    return static_cast<int>(number);
}

std::optional<float> RecordReader::ReadFloat(const json& value, const std::string& path) {
    if (!value.is_number()) {
        WrongType(value, path, "a number");
        return std::nullopt;
    }
    // Whole numbers are accepted too, so 3 reads as 3.0; digits beyond float precision are
    // rounded.
    return value.get<float>();
}

std::optional<bool> RecordReader::ReadBool(const json& value, const std::string& path) {
    if (!value.is_boolean()) {
        WrongType(value, path, "a boolean");
        return std::nullopt;
    }
    return value.get<bool>();
}

std::optional<std::string> RecordReader::ReadString(const json& value, const std::string& path) {
    if (!value.is_string()) {
        WrongType(value, path, "a string");
        return std::nullopt;
    }
    return value.get<std::string>();
}

bool RecordReader::ExpectArray(const json& value, const std::string& path) {
    if (value.is_array()) return true;
    WrongType(value, path, "an array");
    return false;
}

RecordObject RecordReader::Object(const json& value, std::string path) {
    if (value.is_object()) return RecordObject(*this, &value, std::move(path));
    // Must come before the path is moved into the invalid view, whose getters then all give
    // nothing.
    WrongType(value, path, "an object");
    return RecordObject(*this, nullptr, std::move(path));
}

std::string RecordReader::Member(std::string_view path, std::string_view key) {
    std::string result(path);
    // Member("$", "pools") gives $.pools, while a key such as pool-a gives $["pool-a"].
    if (IsIdentifier(key)) return result.append(".").append(key);
    result += "[\"";
    for (char c : key) {
        // Quotes and backslashes are escaped so that the closing quote of the key stays
        // recognizable.
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result += "\"]";
}

std::string RecordReader::Element(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

std::string_view RecordReader::TypeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        // nlohmann stores non-negative whole numbers as unsigned when parsing; both kinds read the
        // same in a message.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

}  // namespace Brisvale::Scripts::System
