// Reads the JSON form of animation data (controllers, timelines), collecting every fault with its path.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Brisvale::Platform {

// Each read names the member by its JSON path ("states[2].length"); a fault is logged at once as
// "<source>: <path>: <reason>" and makes ok() false, so one pass reports everything wrong with a file.
class AnimationDataReader {
public:
    explicit AnimationDataReader(std::string_view source) : source(source) {}

    // False (and a fault naming the line and column) when `text` is not JSON.
    bool Parse(std::string_view text, nlohmann::json& tree);

    // False (and a fault) when `value` is not an object; a member outside `knownMembers` is a fault too,
    // so a misspelt member does not silently fall back to its default.
    bool Object(const nlohmann::json& value, const std::string& path,
                std::initializer_list<std::string_view> knownMembers);

    // An absent member leaves `out` as it is, and is a fault only when `required`.
    void String(const nlohmann::json& object, const std::string& path, const char* member, std::string& out,
                bool required = false);
    void Number(const nlohmann::json& object, const std::string& path, const char* member, float& out,
                bool required = false);
    void Bool(const nlohmann::json& object, const std::string& path, const char* member, bool& out);
    // Null when absent (a fault when `required`) or not an array (a fault).
    const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, const char* member,
                                bool required = false);

    void Fault(const std::string& path, std::string_view reason);
    bool ok() const { return faults == 0; }

    static std::string Member(const std::string& path, std::string_view member);
    static std::string Element(const std::string& path, size_t index);

private:
    std::string source;
    int faults = 0;
};

}  // namespace Brisvale::Platform
