// The JSON reader: parsing without exceptions reaching the caller, positions as line and column.
#include "platform/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/json_tree.h"

namespace Brisvale::Platform {

// Wraps a parsed JSON tree in small nodes, each holding a pointer into the tree and a share in its
// ownership. Parse makes the root, Member and Element step down from it, and the As and To methods
// read the value reached. A failed step yields an empty node that passes its first error along, so
// look-ups can be chained and checked once at the end.
struct JsonNode::Value {
    std::shared_ptr<const nlohmann::json> document;
    const nlohmann::json* json;
};

JsonNode JsonNode::Parse(std::string_view text) {
    auto tree = std::make_shared<nlohmann::json>();
    JsonNode node;
    if (ParseJsonTree(text, *tree, node.error)) {
        // Taken before the move below, which leaves `tree` null.
        const nlohmann::json* root = tree.get();
        node.value = std::make_shared<const Value>(Value{std::move(tree), root});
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
    if (value && value->json->is_object()) {
        auto it = value->json->find(name);
        // The new node shares the document, so it stays usable after its parent is gone.
        if (it != value->json->end())
            return JsonNode(std::make_shared<const Value>(Value{value->document, &*it}));
    }
    return Missing("no member \"" + std::string(name) + "\"");
}

JsonNode JsonNode::Element(std::size_t index) const {
    // The library's const index operator does not check bounds, so the index is tested first.
    if (value && value->json->is_array() && index < value->json->size())
        return JsonNode(std::make_shared<const Value>(Value{value->document, &(*value->json)[index]}));
    return Missing("no element " + std::to_string(index));
}

std::size_t JsonNode::Count() const {
    // The type test matters because the library gives a plain number or string a size of 1.
    return value && (value->json->is_array() || value->json->is_object()) ? value->json->size() : 0;
}

bool JsonNode::Has(std::string_view name) const {
    return value && value->json->is_object() && value->json->find(name) != value->json->end();
}

bool JsonNode::IsArray() const {
    return value && value->json->is_array();
}

std::string JsonNode::AsText() const {
    if (!value || value->json->is_null()) return "";
    // Returned directly, since dump would add quotes and escapes.
    if (value->json->is_string()) return value->json->get_ref<const std::string&>();
    return value->json->dump();
}

std::optional<int> JsonNode::ToInt() const {
    if (!value) return std::nullopt;
    const nlohmann::json* json = value->json;
    // Tested first because is_number_integer also accepts unsigned values, and one above the
    // 64-bit signed range would wrap to a negative number there.
    if (json->is_number_unsigned()) {
        std::uint64_t number = json->get<std::uint64_t>();
        if (number > std::uint64_t{INT32_MAX}) return std::nullopt;
        return static_cast<int>(number);
    }
    if (json->is_number_integer()) {
        std::int64_t number = json->get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
        return static_cast<int>(number);
    }
    // A number with a fraction or exponent, even 3.0, ends here with nothing.
    if (!json->is_string()) return std::nullopt;
    const std::string& text = json->get_ref<const std::string&>();
    int number = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole string must be consumed: "12a" stops at the "a" and is refused, as are "+5", " 5"
    // and values too large for an int.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

}  // namespace Brisvale::Platform
