// Whole numbers read from command-line and data text: the whole text must be the number.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace Brisvale::Platform {

// Null when `text` is empty, has anything but an optional '-' and digits, or does not fit an int.
inline std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace Brisvale::Platform
