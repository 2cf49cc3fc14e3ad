// The headless game the board benchmarks play: a level opened the way a player opens it, swaps by
// pointer, and the frames until the board is still.
#pragma once

#include "blocks/square.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "level/field_board.h"
#include "platform/debug_log.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "scenes/scenes.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Brisvale::Bench {

class BoardBenchGame {
public:
    struct Move {
        int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    };

    static constexpr int FramesPerSecond = 60;
    static constexpr int DragSteps = 4;
    static constexpr int MaxStillSeconds = 60;

    // A plain 9x9 field with 5 colours whose play never ends: no move limit and no reachable star.
    static constexpr const char* EndlessLevel = R"({"version": 1, "limitType": "MOVES", "limit": 9999,
        "colorLimit": 5, "stars": [100000000, 200000000, 300000000], "target": "Stars",
        "targets": [{"type": "Stars", "count": 1}], "subTargets": [{"count": 1}],
        "fields": [{"maxRows": 9, "maxCols": 9, "blocks": ["o o o o o o o o o", "o o o o o o o o o",
        "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o",
        "o o o o o o o o o", "o o o o o o o o o", "o o o o o o o o o"]}]})";

    // Plays EndlessLevel in a resources folder of its own that links to the game's settings and templates.
    explicit BoardBenchGame(int seed)
        : root(std::filesystem::temp_directory_path() / ("brisvale_board_bench_" + std::to_string(getpid()))),
          previousRoot(Platform::Resources::Root()) {
        Platform::Debug::SetQuiet(true);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Levels");
        for (const char* folder : {"Scriptable", "Blocks", "Items"})
            std::filesystem::create_directory_symlink(previousRoot / folder, root / folder);
        std::filesystem::create_symlink(previousRoot / "Levels" / "TargetEditorScriptable.json",
                                        root / "Levels" / "TargetEditorScriptable.json");
        std::ofstream(root / "Levels" / "Level_1.json") << EndlessLevel;
        Platform::Resources::SetRoot(root);
        Platform::PlayerPrefs::Use(nullptr);
        Platform::Random::InitState(seed);
        Open();
    }
    ~BoardBenchGame() {
        Platform::PlayerPrefs::Use(nullptr);
        Platform::Resources::SetRoot(previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Opens the level afresh; false when play does not start on a still board.
    bool Open() {
        Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{1}));
        return RunUntilStill();
    }

    bool Still() const {
        const Scripts::Core::LevelManager* manager = Scripts::Core::LevelManager::THIS.get();
        return manager && manager->IsBoardStill();
    }

    bool RunUntilStill() {
        return driver.RunUntil([this] { return Still(); }, MaxStillSeconds * FramesPerSecond);
    }

    Scripts::Level::FieldBoard* Field() const {
        const Scripts::Core::LevelManager* manager = Scripts::Core::LevelManager::THIS.get();
        return manager ? manager->field() : nullptr;
    }

    // The move search's swap, as the board dump gives it; false when there is none or play has ended.
    bool Hint(Move& move) const {
        const Scripts::Level::FieldBoard* board = Field();
        if (!board || !Still()) return false;
        const std::string dump = board->Dump();
        const size_t at = dump.find("hint: ");
        return at != std::string::npos && std::sscanf(dump.c_str() + at, "hint: %d,%d-%d,%d", &move.col1,
                                                      &move.row1, &move.col2, &move.row2) == 4;
    }

    // Press and drag; the swap starts on the way, the release is left to the caller.
    void Drag(const Move& move) {
        const Platform::Vector2 from = Position(move.col1, move.row1);
        const Platform::Vector2 to = Position(move.col2, move.row2);
        driver.PressAt(from);
        driver.RunFrame();
        for (int step = 1; step <= DragSteps; ++step) {
            driver.MoveTo(Platform::Vector2::Lerp(from, to, float(step) / DragSteps));
            driver.RunFrame();
        }
    }

    void Release(const Move& move) { driver.ReleaseAt(Position(move.col2, move.row2)); }

    Platform::Vector2 Position(int col, int row) const {
        const Scripts::Level::FieldBoard* board = Field();
        const Scripts::Blocks::Square* cell = board ? board->GetSquare(col, row) : nullptr;
        return cell ? cell->transform().position().xy() : Platform::Vector2();
    }

    Platform::HeadlessDriver driver;

private:
    std::filesystem::path root;
    std::filesystem::path previousRoot;
};

}  // namespace Brisvale::Bench
