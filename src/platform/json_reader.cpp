// The JSON reader: parsing without exceptions reaching the caller, positions as line and column.
#include "platform/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Brisvale::Platform {

namespace {

// nlohmann reports the 1-based byte offset of the character it stopped at.
std::string Position(std::string_view text, std::size_t byte) {
    std::size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The library's message without its "[json.exception...] parse error at ...: " prefix.
std::string Reason(const char* what) {
    std::string_view message(what);
    if (std::size_t tag = message.find("] "); tag != std::string_view::npos) message.remove_prefix(tag + 2);
    if (message.starts_with("parse error")) {
        if (std::size_t colon = message.find(": "); colon != std::string_view::npos)
            message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

}  // namespace

bool JsonNode::ParseTree(std::string_view text, nlohmann::json& tree, std::string& error) {
    try {
        tree = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& failure) {
        error = Position(text, failure.byte) + ": " + Reason(failure.what());
    } catch (const nlohmann::json::exception& failure) {
        error = Reason(failure.what());
    }
    tree = nullptr;
    return false;
}

JsonNode JsonNode::Parse(std::string_view text) {
    auto tree = std::make_shared<nlohmann::json>();
    JsonNode node;
    if (ParseTree(text, *tree, node.error)) {
        node.value = tree.get();
        node.document = std::move(tree);
    }
    return node;
}

JsonNode JsonNode::Missing(std::string reason) const {
    JsonNode node;
    // The first fault of a chain of look-ups is the one worth reporting.
    node.error = value ? std::move(reason) : error;
    return node;
}

JsonNode JsonNode::Member(std::string_view name) const {
    if (value && value->is_object()) {
        auto it = value->find(name);
        if (it != value->end()) return JsonNode(document, &*it);
    }
    return Missing("no member \"" + std::string(name) + "\"");
}

JsonNode JsonNode::Element(std::size_t index) const {
    if (value && value->is_array() && index < value->size()) return JsonNode(document, &(*value)[index]);
    return Missing("no element " + std::to_string(index));
}

std::size_t JsonNode::Count() const {
    return value && (value->is_array() || value->is_object()) ? value->size() : 0;
}

bool JsonNode::Has(std::string_view name) const {
    return value && value->is_object() && value->find(name) != value->end();
}

bool JsonNode::IsArray() const {
    return value && value->is_array();
}

std::string JsonNode::AsText() const {
    if (!value || value->is_null()) return "";
    if (value->is_string()) return value->get_ref<const std::string&>();
    return value->dump();
}

std::optional<int> JsonNode::ToInt() const {
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        std::uint64_t number = value->get<std::uint64_t>();
        if (number > std::uint64_t{INT32_MAX}) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value->is_number_integer()) {
        std::int64_t number = value->get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
        return static_cast<int>(number);
    }
    if (!value->is_string()) return std::nullopt;
    const std::string& text = value->get_ref<const std::string&>();
    int number = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace Brisvale::Platform
