// Watches the level in play frame by frame: the board's invariants, and a score that never falls.
#include "soak/board_watch.h"

#include "blocks/square.h"
#include "core/board_validator.h"
#include "core/level_manager.h"
#include "items/item.h"
#include "level/field_board.h"

namespace Brisvale::Soak {

using Scripts::Core::LevelManager;

// Makes the present score the new floor. SwapReplay::Open calls this only after the opened level
// has come to rest, so the score's restart during opening is not taken for a fall.
void BoardWatch::Reset() {
    lowestScore = LevelManager::Score;
    watchingScore = true;
}

// Board breaches are reported ahead of the score. A frame that has one returns before the floor is
// touched, so the next frame's score is still compared with the older floor.
std::string BoardWatch::AfterFrame() {
    const auto breaches = Scripts::Core::BoardValidator::CheckLevel();
    if (!breaches.empty()) {
        std::string text;
        for (const auto& breach : breaches) text += (text.empty() ? "" : ", ") + breach;
        return text;
    }
    if (!watchingScore) return {};
    if (LevelManager::Score < lowestScore)
        return "the score fell from " + std::to_string(lowestScore) + " to " +
               std::to_string(LevelManager::Score);
    // The floor follows the score upwards: after frames at 300 and 500, a frame at 450 is reported
    // as a fall from 500, although it is above 300.
    lowestScore = LevelManager::Score;
    return {};
}

std::string BoardWatch::WhyNotStill() {
    const LevelManager* level = LevelManager::THIS.get();
    if (!level) return "no level in play";
    if (level->IsBoardStill()) return {};
    if (level->gameStatus() != Scripts::Core::GameState::Playing) return "the level is not being played";
    const auto* board = level->field();
    if (!board) return "no field";
    // What the resolution loop would be waiting for, before the loop itself is named.
    if (level->StopFall()) return "a fall blocker stays";
    if (level->settlingPieces > 0) return "a landed piece never checks for matches";
    for (const auto& cell : board->squaresArray) {
        // Entries of the array may be null, so the cell is tested before its item is asked for.
        const auto* piece = cell ? cell->GetItem() : nullptr;
        if (piece && (piece->falling || piece->needFall || piece->destroying))
            return "the piece of " + Scripts::Core::BoardValidator::CellName(cell->col, cell->row) +
                   " stays " + (piece->destroying ? "being destroyed" : "falling");
    }
    // The body returns on its first pass, so the loop names the first empty cell and falls through
    // when there is none.
    for (const auto& cell : board->GetEmptySquares())
        return "cell " + Scripts::Core::BoardValidator::CellName(cell->col, cell->row) + " stays empty";
    if (level->findMatchesStarted) return "the resolution loop runs on";
    if (level->dragBlocked) return "input is left blocked";
    return "the board is not still";
}

}  // namespace Brisvale::Soak
