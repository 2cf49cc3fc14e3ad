// How a target counts: destroying, reaching the bottom, spreading or clearing.
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::TargetScripts::TargetSystem {

enum class CollectingTypes : int {
    Destroy = 0,
    ReachBottom = 1,
    Spread = 2,
    Clear = 3,
};

std::string_view CollectingTypeName(CollectingTypes type);
std::optional<CollectingTypes> ParseCollectingType(std::string_view name);

}  // namespace Brisvale::Scripts::TargetScripts::TargetSystem
