// What must hold on the board after every frame: one piece per cell, one cell per piece, active pieces
// bound for the cell that holds them, a score that never falls.
#include "autoplay/board_invariants.h"

#include <algorithm>

#include "blocks/square.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"
#include "platform/game_object.h"

namespace Brisvale::Autoplay {

std::string BoardInvariants::Check(const Scripts::Core::LevelManager& level) {
    const int score = Scripts::Core::LevelManager::Score;
    const int previous = lastScore;
    lastScore = score;
    if (score < previous)
        return "the score fell from " + std::to_string(previous) + " to " + std::to_string(score);
    const Scripts::Level::FieldBoard* field = level.field();
    if (!field) return {};
    seen.clear();
    for (const auto& ref : field->squaresArray) {
        Scripts::Blocks::Square* cell = ref.get();
        if (!cell) continue;
        const Scripts::Items::Item* piece = cell->GetItem();
        if (!piece) continue;
        if (std::find(seen.begin(), seen.end(), piece) != seen.end())
            return "piece " + piece->name() + " is held by two cells, one of them " + cell->name();
        seen.push_back(piece);
        if (!piece->gameObject()->activeInHierarchy())
            return "cell " + cell->name() + " holds the inactive piece " + piece->name();
        if (piece->square.get() != cell)
            return "cell " + cell->name() + " holds " + piece->name() + ", which is bound for another cell";
    }
    return {};
}

}  // namespace Brisvale::Autoplay
