// A level opened in the headless game and left until its board is still, for benchmarks that time the
// board's own searches on a real field.
#pragma once

#include "blocks/square.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "level/field_data.h"
#include "platform/headless_driver.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "scenes/scenes.h"

#include <stdexcept>

namespace Brisvale::Bench {

class StillBoard {
public:
    static constexpr int FramesPerSecond = 60;

    // Level 1 of the game's own resources: a plain 9 x 9 field with 5 colours.
    explicit StillBoard(int seed, int level = 1) {
        Platform::PlayerPrefs::Use(nullptr);
        Platform::Random::InitState(seed);
        Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{level}));
        const bool playing = driver.RunUntil(
            [] {
                auto* controller = Scripts::Core::LevelManager::THIS.get();
                return controller && controller->gameStatus() == Scripts::Core::GameState::Playing &&
                       !controller->DragBlocked() && !controller->findMatchesStarted;
            },
            30 * FramesPerSecond);
        if (!playing || !Field()) throw std::runtime_error("the level did not start");
        // Long enough for every fall and the first hint to settle.
        driver.RunFrames(3 * FramesPerSecond);
    }

    Scripts::Core::LevelManager& Level() const { return *Scripts::Core::LevelManager::THIS; }
    Scripts::Level::FieldBoard* Field() const {
        auto* controller = Scripts::Core::LevelManager::THIS.get();
        return controller ? controller->field() : nullptr;
    }

    // Recolours every plain piece to (column + 2 row) mod 5: each colour once per row and column, so
    // no run and no move is left on the board.
    void WithoutMoves() const {
        Scripts::Level::FieldBoard* field = Field();
        for (int row = 0; row < field->fieldData->maxRows; ++row)
            for (int col = 0; col < field->fieldData->maxCols; ++col)
                if (Scripts::Items::Item* piece = field->GetSquare(col, row)->GetItem())
                    piece->SetColor((col + 2 * row) % 5);
    }

    Platform::HeadlessDriver driver;
};

}  // namespace Brisvale::Bench
