// The small JSON reader the backend client needs: member by name, element by index, count, value as text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisvale::Platform {

// A node of a parsed document, or an empty node (parse failure, missing member or element) that
// answers every question with nothing and carries the reason. Nodes share the document and are cheap
// to copy; nothing here throws.
class JsonNode {
public:
    JsonNode() = default;

    // On failure the node's Error() is "line L, column C: reason".
    static JsonNode Parse(std::string_view text);

    JsonNode operator[](std::string_view member) const { return Member(member); }
    JsonNode operator[](std::size_t index) const { return Element(index); }
    JsonNode Member(std::string_view name) const;
    JsonNode Element(std::size_t index) const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t Count() const;
    bool Has(std::string_view name) const;
    bool IsArray() const;
    bool IsValid() const { return value != nullptr; }
    // Why the node is empty ("" for a valid node).
    const std::string& Error() const { return error; }

    // A string's text without quotes; numbers, booleans, arrays and objects as their JSON text;
    // null and empty nodes as "".
    std::string AsText() const;
    // A JSON integer or a string of decimal digits (optional minus) that fits 32 bits; else nothing.
    std::optional<int> ToInt() const;
    int AsInt(int defaultValue = 0) const { return ToInt().value_or(defaultValue); }

private:
    // A value of a parsed document, with the document it lives in; the JSON library stays behind the
    // engine's sources.
    struct Value;

    explicit JsonNode(std::shared_ptr<const Value> value) : value(std::move(value)) {}
    JsonNode Missing(std::string reason) const;

    std::shared_ptr<const Value> value;
    std::string error;
};

}  // namespace Brisvale::Platform
