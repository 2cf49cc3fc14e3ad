// Many seeded games of random swaps on a list of levels, every frame checked; each failure comes out as
// its replay line.
#include "soak/soak_run.h"

#include <ostream>

#include "headless/headless_game.h"
#include "soak/random_swaps.h"
#include "soak/swap_replay.h"

namespace Brisvale::Soak {

SoakTotals SoakRun::Play(const SoakSettings& settings, std::ostream& failures) {
    SoakTotals totals;
    // Besides having nothing to play, an empty list would make the modulo below divide by zero.
    if (settings.levels.empty()) return totals;
    for (int g = 0; g < settings.games; ++g) {
        // Games go round the list: with three levels, game 4 takes index 1, the second level.
        const int level = settings.levels[size_t(g) % settings.levels.size()];
        const int seed = settings.firstSeed + g;
        Headless::HeadlessGame game;
        SwapReplay player(game, settings.pauseFrames);
        // Unsigned arithmetic wraps without undefined behaviour. The same seed and level always
        // give the same generator seed: seed 1 on level 2 gives 2654435763.
        RandomSwaps chooser(unsigned(seed) * 2654435761u + unsigned(level));
        std::vector<ScriptedSwap> played;
        ReplayResult result = player.Open(level, seed);
        while (result.clean() && int(played.size()) < settings.swapsPerGame && !player.LevelEnded()) {
            // The swap is recorded before it is played, so the failing one is in the list the
            // replay line prints.
            played.push_back(chooser.Next(game));
            result = {int(played.size()), player.PlaySwap(played.back())};
        }
        // The tail runs only for a clean game; otherwise it would overwrite the breach already
        // found.
        if (result.clean()) result = {int(played.size()), player.PlayTail()};
        ++totals.games;
        totals.turns += int(played.size());
        if (result.clean()) continue;
        ++totals.failures;
        // Flushed per failure, so the lines found so far survive if a later game is interrupted.
        failures << "pause " << settings.pauseFrames << " | level " << level << " | seed " << seed
                 << " | turn " << result.turn << " | " << result.breach << " | " << SwapList::Format(played)
                 << '\n'
                 << std::flush;
    }
    return totals;
}

}  // namespace Brisvale::Soak
