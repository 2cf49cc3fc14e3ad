// Stored resources, loaded by path ("Levels/Level_12") from the game's resources folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json_reader.h"

namespace Brisvale::Platform {

class Resources {
public:
    // The folder that holds Levels/, Scriptable/, ...; defaults to $BRISVALE_RESOURCES, else the
    // source tree's resources/ folder. An empty root sets the default again.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // A path without extension; ".json" or ".txt" is tried. Missing -> nullopt, no log. A path that
    // could leave the root (absolute, a ".." segment) is refused with a logged error.
    static std::optional<std::string> LoadText(std::string_view path);

    // Missing -> nullopt silently; a file that does not parse -> nullopt and one logged error naming the
    // file and the position of the fault.
    static std::optional<JsonNode> LoadJson(std::string_view path);

    // Resource paths (without extension) of every loadable file (".json", ".txt") directly inside
    // `folder` whose name starts with `prefix`, sorted by name; "" is the root itself.
    static std::vector<std::string> List(std::string_view folder, std::string_view prefix = "");

    // The file a resource path resolves to, when it exists.
    static std::optional<std::filesystem::path> Locate(std::string_view path);
};

}  // namespace Brisvale::Platform
