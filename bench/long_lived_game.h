// A game that every repetition of one benchmark shares, for as long as the benchmark program runs.
#pragma once

#include "headless/headless_game.h"

namespace Brisvale::Bench {

// Never destroyed: a function-local static would be torn down after the game's per-thread state, and the
// game's teardown resets that state (a write into freed memory at exit).
inline Headless::HeadlessGame& LongLivedGame() {
    return *new Headless::HeadlessGame;
}

}  // namespace Brisvale::Bench
