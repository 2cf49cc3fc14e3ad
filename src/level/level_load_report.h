// Why a level cannot be played, in the loader's own words, for the programs that report it on one line.
#pragma once

#include <string>

namespace Brisvale::Scripts::Level {

class LevelLoadReport {
public:
    // Empty when level `level` loads for play as the game loads it (its target list too); else
    // "level N cannot be loaded: " and the loader's first fault, with the count of any further ones.
    static std::string Fault(int level);
};

}  // namespace Brisvale::Scripts::Level
