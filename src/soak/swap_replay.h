// Plays a list of swaps on a level the way a player's finger does (press, four moves, release), runs
// until the board is still and waits the pause, checking the board after every frame.
#pragma once

#include "soak/board_watch.h"
#include "soak/swap_list.h"

#include <string>
#include <vector>

namespace Brisvale::Platform {
class HeadlessDriver;
}

namespace Brisvale::Soak {

struct ReplayResult {
    int turn = 0;        // the swap after which the breach was seen; 0 while opening the level
    std::string breach;  // empty when the game played clean
    bool clean() const { return breach.empty(); }
};

class SwapReplay {
public:
    static constexpr int FramesPerSecond = 60;
    // Game time a turn may take to come to rest before the board counts as stuck.
    static constexpr int MaxTurnSeconds = 30;
    // Game time watched after the last swap, for faults that show only once the board has rested.
    static constexpr int TailSeconds = 2;

    // `pauseFrames`: frames waited once the board is still; 0 starts the next swap on the first frame the
    // board reads as still.
    SwapReplay(Platform::HeadlessDriver& driver, int pauseFrames);

    // Loads the game scene on `level` (seed the random source first) and runs until play starts.
    ReplayResult Open(int level);
    // The breach of one swap (press, moves, release, rest, pause), empty when clean.
    std::string PlaySwap(const ScriptedSwap& swap);
    // Open, every swap, then the tail; stops at the first breach.
    ReplayResult Play(int level, const std::vector<ScriptedSwap>& swaps);

private:
    // One frame and its checks.
    std::string Frame();
    std::string RunUntilStill();

    Platform::HeadlessDriver& driver;
    int pauseFrames;
    BoardWatch watch;
};

}  // namespace Brisvale::Soak
