// Version texts compared part by part ("1.1.0" is newer than "1.0.10").
#pragma once

#include <optional>
#include <string_view>

namespace Brisvale::Scripts::QEL {

// Negative when `installed` is older than `required`, 0 when equal, positive when newer; missing
// parts count as 0 ("1.2" equals "1.2.0"). Null when either text has a part that is not a decimal
// number.
std::optional<int> CompareVersions(std::string_view installed, std::string_view required);

}  // namespace Brisvale::Scripts::QEL
