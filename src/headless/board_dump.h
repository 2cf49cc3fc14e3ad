// The board as text: the pieces row by row, the number of swaps the game accepts, the move search's swap.
#pragma once

#include <string>

#include "level/level_types.h"

namespace Brisvale::Headless {

class BoardDump {
public:
    // One line per row from the top, a token per cell: "." no cell, "_" no piece, the colour digit of a
    // plain piece, a kind letter before it for the others (V, H striped; P package; R marmalade; S
    // spiral; T time bomb; I ingredient; M multicolour, no digit). Then "moves: N" (the neighbouring
    // pairs whose swap the game accepts), "hint: C,R-C2,R2" (the move search's swap, searched now) or
    // "hint: none", and the level's "state:" line (LevelManager::StateLine).
    static std::string Of(const Scripts::Level::FieldBoard& board);
};

}  // namespace Brisvale::Headless
