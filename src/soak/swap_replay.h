// Plays a list of swaps on a level the way a player's finger does (press, four moves, release), runs
// until the board is still and waits the pause, checking the board after every frame.
#pragma once

#include <string>
#include <vector>

#include "headless/headless_types.h"
#include "soak/board_watch.h"
#include "soak/swap_list.h"

namespace Brisvale::Soak {

struct ReplayResult {
    int turn = 0;        // the swap after which the breach was seen, or the last one played
    std::string breach;  // empty when the game played clean
    bool clean() const { return breach.empty(); }
};

class SwapReplay {
public:
    // Game time a turn may take to come to rest before the board counts as stuck: a multicolour swapped
    // with a marmalade turns a colour into marmalades that fly one after the other, about 30 s.
    static constexpr float MaxTurnSeconds = 60;
    // Game time watched after the last swap, for faults that show only once the board has rested.
    static constexpr float TailSeconds = 2;

    // `pauseFrames`: frames waited once the board is still; 0 starts the next swap on the first frame the
    // board reads as still. The game is watched after every frame while the replay lives.
    SwapReplay(Headless::HeadlessGame& game, int pauseFrames);
    ~SwapReplay();
    SwapReplay(const SwapReplay&) = delete;
    SwapReplay& operator=(const SwapReplay&) = delete;

    // Opens `level` with `seed` and runs until play starts.
    ReplayResult Open(int level, int seed);
    // The breach of one swap (press, moves, release, rest, pause), empty when clean.
    std::string PlaySwap(const ScriptedSwap& swap);
    // Game time after the last swap, watched.
    std::string PlayTail();
    // Open, every swap, then the tail; stops at the first breach, and plays no more swaps once the level
    // has ended (won, lost, or a time bomb gone off).
    ReplayResult Play(int level, int seed, const std::vector<ScriptedSwap>& swaps);
    // The level has been decided: no more turns are played on it.
    bool LevelEnded() const;

private:
    // The first breach seen since the last call, and forgets it.
    std::string TakeBreach();
    std::string RunUntilStill();

    Headless::HeadlessGame& game;
    int pauseFrames;
    BoardWatch watch;
    std::string firstBreach;
};

}  // namespace Brisvale::Soak
