// A throw-away resources folder for tests: files written inline, the game's own copied in on request.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/player_prefs.h"
#include "platform/resources.h"

namespace Brisvale::Tests {

class TempResources {
public:
    TempResources() : previous(Platform::Resources::Root()) {
        static std::atomic<int> created{0};
        root = std::filesystem::temp_directory_path() /
               ("brisvale_resources_" + std::to_string(::getpid()) + "_" + std::to_string(++created));
        std::filesystem::create_directories(root);
        Platform::Resources::SetRoot(root);
        Platform::PlayerPrefs::Use(nullptr);
    }
    ~TempResources() {
        Platform::Resources::SetRoot(previous);
        Platform::PlayerPrefs::Use(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    // `path` relative to the root, with its extension ("Levels/Level_1.json").
    void Write(std::string_view path, const std::string& text) const {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Copies a file of the game's own resources folder.
    void CopyFromGame(std::string_view path) const {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(std::filesystem::path(BRISVALE_RESOURCE_DIR) / path, file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Every file of the game's folder `folder` ("Blocks").
    void CopyFolderFromGame(std::string_view folder) const {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(BRISVALE_RESOURCE_DIR) / folder))
            if (entry.is_regular_file())
                CopyFromGame(std::string(folder) + "/" + entry.path().filename().string());
    }
    void Remove(std::string_view path) const { std::filesystem::remove(root / path); }
    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

}  // namespace Brisvale::Tests
