// The engine's one JSON parse: no exception reaches the caller, and a fault says where it is.
#include "platform/json_tree.h"

#include <algorithm>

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

bool ParseJsonTree(std::string_view text, nlohmann::json& tree, std::string& error) {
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

}  // namespace Brisvale::Platform
