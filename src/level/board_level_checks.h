// The level checks of the board: fields without room for a move, placed pieces that already match, and
// block kinds without a template.
#pragma once

#include "level/level_types.h"
#include "system/system_types.h"

namespace Brisvale::Scripts::Level {

class BoardLevelChecks {
public:
    // A field without a cell, or without three cells in a line and a fourth beside them (the least a
    // swap needs to make a run of three), cannot be played.
    static void CheckRoomForAMove(const LevelCheckInput& input, System::RecordReader& reader);
    // The check behind the opening clean-up's refusal: placed pieces that already make a match (a 2 x 2
    // block too, on a level with marmalade).
    static void CheckEditorMatches(const LevelCheckInput& input, System::RecordReader& reader);
    // Adds these checks and the block templates' to LevelChecks; adding them again replaces them.
    static void Register();
    static void Unregister();
};

}  // namespace Brisvale::Scripts::Level
