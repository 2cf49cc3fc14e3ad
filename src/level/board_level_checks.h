// The level checks of the board: placed pieces that already match, and block kinds without a template.
#pragma once

#include "level/level_types.h"
#include "system/system_types.h"

namespace Brisvale::Scripts::Level {

class BoardLevelChecks {
public:
    // The check behind the opening clean-up's refusal: placed pieces that already make a match (a 2 x 2
    // block too, on a level with marmalade).
    static void CheckEditorMatches(const LevelCheckInput& input, System::RecordReader& reader);
    // Adds these checks and the block templates' to LevelChecks; adding them again replaces them.
    static void Register();
    static void Unregister();
};

}  // namespace Brisvale::Scripts::Level
