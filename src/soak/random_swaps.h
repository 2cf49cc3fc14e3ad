// The swaps of a soak: a hostile player's mix of the move search's moves, neighbours of every kind,
// diagonals, drags two cells away and off the edge, drawn from a generator of their own.
#pragma once

#include <random>

#include "headless/headless_types.h"
#include "soak/swap_list.h"

namespace Brisvale::Soak {

class RandomSwaps {
public:
    // The game's random source is left alone, so the same swap list plays the same game when replayed.
    explicit RandomSwaps(unsigned seed) : generator(seed) {}

    // The next swap on the game's current board.
    ScriptedSwap Next(const Headless::HeadlessGame& game);

private:
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(generator); }

    std::mt19937 generator;
};

}  // namespace Brisvale::Soak
