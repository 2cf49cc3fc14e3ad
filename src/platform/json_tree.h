// The engine's own JSON parse, for the engine's sources only: JSON is a private dependency of the
// engine layer, and other layers read documents with JsonNode or their own readers.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Brisvale::Platform {

// False on a fault, with `error` "line L, column C: reason" and `tree` null.
bool ParseJsonTree(std::string_view text, nlohmann::json& tree, std::string& error);

}  // namespace Brisvale::Platform
