// Where a target's amount comes from: the level's target list or what the board holds.
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

enum class SetCount : int {
    Manually = 0,
    FromLevel = 1,
};

std::string_view SetCountName(SetCount value);
std::optional<SetCount> ParseSetCount(std::string_view name);

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
