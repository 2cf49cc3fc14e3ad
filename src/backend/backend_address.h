// Where the backend is: the address given on the command line, else the one kept in the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Brisvale::Scripts::QEL {

// The file in the data folder whose first line is the backend's base URL.
inline constexpr std::string_view BackendSettingFile = "backend.txt";

// `given` when not empty, else the first line of the data folder's backend.txt; "" (play offline)
// when neither names one. An address that is not http:// or https:// is refused with a logged error
// and gives "".
std::string ResolveBackendUrl(std::string_view given, const std::filesystem::path& dataFolder);

}  // namespace Brisvale::Scripts::QEL
