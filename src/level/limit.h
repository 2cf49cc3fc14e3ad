// What a level's limit counts: moves or seconds.
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::Level {

enum class LIMIT : int {
    MOVES = 0,
    TIME = 1,
};

std::string_view LimitName(LIMIT value);
std::optional<LIMIT> ParseLimit(std::string_view name);

}  // namespace Brisvale::Scripts::Level
