// The checks every level file passes after it has been read; other subsystems add theirs (a block
// kind needs a block template, ...).
#pragma once

#include <vector>

#include "level/level_check_input.h"
#include "system/record_reader.h"

namespace Brisvale::Scripts::Level {

// Records each fault it finds in `reader`, with the JSON path where it lies.
using LevelCheck = void (*)(const LevelCheckInput& input, System::RecordReader& reader);

class LevelChecks {
public:
    // Checks run in the order they were added, after the built-in ones.
    static void Add(LevelCheck check);
    static void Remove(LevelCheck check);
    static void Run(const LevelCheckInput& input, System::RecordReader& reader);
    // The added checks, in the order they run.
    static const std::vector<LevelCheck>& Registered();
};

}  // namespace Brisvale::Scripts::Level
