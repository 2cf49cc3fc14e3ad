// Many seeded games of random swaps on a list of levels, every frame checked; each failure comes out as
// its replay line.
#pragma once

#include <iosfwd>
#include <vector>

namespace Brisvale::Soak {

struct SoakSettings {
    std::vector<int> levels;  // played in turn, one game each
    int games = 1;
    int swapsPerGame = 50;
    int pauseFrames = 0;  // after each swap once the board is still
    int firstSeed = 1;    // game g gets seed firstSeed + g
};

struct SoakTotals {
    int games = 0;
    int turns = 0;  // swaps played
    int failures = 0;
};

class SoakRun {
public:
    // Writes one line per failing game to `failures`, as "pause P | level L | seed S | turn T | breach |
    // swaps" with the swaps up to the failing one, so `brisvale-autoplay --check` replays it.
    static SoakTotals Play(const SoakSettings& settings, std::ostream& failures);
};

}  // namespace Brisvale::Soak
