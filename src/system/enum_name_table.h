// Name <-> value tables for the game's enumerations, as they are written in stored records and logs.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Brisvale::Scripts::System {

// Members are numbered 0 .. N-1 in table order, which is how every enumeration of the game is laid out.
template <typename E, std::size_t N>
class EnumNameTable {
public:
    constexpr explicit EnumNameTable(std::array<std::string_view, N> memberNames) : names(memberNames) {}

    constexpr std::string_view Name(E value) const {
        auto index = static_cast<std::size_t>(value);
        return index < N ? names[index] : std::string_view("(invalid)");
    }

    constexpr std::optional<E> Parse(std::string_view text) const {
        for (std::size_t i = 0; i < N; ++i)
            if (names[i] == text) return static_cast<E>(i);
        return std::nullopt;
    }

private:
    std::array<std::string_view, N> names;
};

}  // namespace Brisvale::Scripts::System
