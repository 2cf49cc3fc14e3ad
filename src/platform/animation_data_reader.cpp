// Reads the JSON form of animation data with a path for every fault.
#include "platform/animation_data_reader.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/debug_log.h"
#include "platform/json_tree.h"

namespace Brisvale::Platform {

using nlohmann::json;

// Checks a JSON tree piece by piece and copies its members into plain values. Parse builds the
// tree, Object vets a node and its member names, and the typed reads then look up one member each.
// A read writes its output only after the checks pass, so a faulty member leaves the caller's
// value as it was. Faults are counted and logged while reading goes on, so ok() has its full
// meaning only after the last read.
bool AnimationDataReader::Object(const json& value, const std::string& path,
                                 std::initializer_list<std::string_view> knownMembers) {
    if (!value.is_object()) {
        Fault(path, "expected an object");
        return false;
    }
    for (const auto& [key, member] : value.items()) {
        if (std::find(knownMembers.begin(), knownMembers.end(), key) == knownMembers.end())
            Fault(Member(path, key), "unknown member");
    }
    // Unknown members are counted as faults, yet the caller may still read the known ones.
    return true;
}

void AnimationDataReader::String(const json& object, const std::string& path, const char* member,
                                 std::string& out, bool required) {
    auto it = object.find(member);
    if (it == object.end()) {
        if (required) Fault(Member(path, member), "missing");
        return;
    }
    if (!it->is_string()) {
        Fault(Member(path, member), "expected a text");
        return;
    }
    out = it->get<std::string>();
}

void AnimationDataReader::Number(const json& object, const std::string& path, const char* member, float& out,
                                 bool required) {
    auto it = object.find(member);
    if (it == object.end()) {
        if (required) Fault(Member(path, member), "missing");
        return;
    }
    if (!it->is_number()) {
        Fault(Member(path, member), "expected a number");
        return;
    }
    float value = it->get<float>();
    // A JSON number can be too large for a float: 1e39 turns into infinity here and is refused.
    if (!std::isfinite(value)) {
        Fault(Member(path, member), "expected a finite number");
        return;
    }
    out = value;
}

void AnimationDataReader::Bool(const json& object, const std::string& path, const char* member, bool& out) {
    auto it = object.find(member);
    if (it == object.end()) return;
    if (!it->is_boolean()) {
        Fault(Member(path, member), "expected true or false");
        return;
    }
    out = it->get<bool>();
}

const json* AnimationDataReader::Array(const json& object, const std::string& path, const char* member,
                                       bool required) {
    auto it = object.find(member);
    if (it == object.end()) {
        if (required) Fault(Member(path, member), "missing");
        return nullptr;
    }
    if (!it->is_array()) {
        Fault(Member(path, member), "expected an array");
        return nullptr;
    }
    // Points into the caller's tree, so it is valid only while that tree lives and is not changed.
    return &*it;
}

bool AnimationDataReader::Parse(std::string_view text, nlohmann::json& tree) {
    std::string error;
    if (ParseJsonTree(text, tree, error)) return true;
    // Counted here instead of through Fault, since a text that did not parse has no member path to
    // report.
    ++faults;
    Debug::LogError(source + ": " + error);
    return false;
}

void AnimationDataReader::Fault(const std::string& path, std::string_view reason) {
    ++faults;
    Debug::LogError(source + ": " + (path.empty() ? std::string("(top)") : path) + ": " +
                    std::string(reason));
}

// "states[2]" and "length" give "states[2].length"; at the top level the empty path adds no
// leading dot.
std::string AnimationDataReader::Member(const std::string& path, std::string_view member) {
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

std::string AnimationDataReader::Element(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace Brisvale::Platform
