// What one playthrough did: the swaps it played, how it ended, and what went wrong on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "items/move.h"

namespace Brisvale::Autoplay {

// A swap and the frame its press came in, counted from the level's opening.
struct TimedMove {
    int64_t frame = 0;
    Scripts::Items::Move move;
};

struct RunResult {
    int level = 0;
    int seed = 0;
    bool win = false;
    int score = 0;
    int stars = 0;
    int left = 0;  // moves or seconds left when the level was won
    int turns = 0;
    int reshuffles = 0;
    bool stuck = false;
    std::string stuckReason;
    int breaches = 0;
    std::string firstBreach;
    // FNV-1a of the final board dump and state, as 16 hex digits.
    std::string hash;
    std::vector<TimedMove> moves;
};

}  // namespace Brisvale::Autoplay
