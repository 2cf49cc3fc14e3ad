// Plays a replay's swaps in whatever drives the engine (the desktop game's window): each pressed in the
// frame it was recorded in, the way the runner plays it, and the end compared with the recording.
#pragma once

#include <cstddef>
#include <string>

#include "autoplay/run_json.h"
#include "platform/engine_system.h"
#include "platform/vector.h"

namespace Brisvale::Autoplay {

// Joins the engine it is added to; the level must be opened in the same frames as the runner opens it
// (the random source seeded with the replay's seed, then the level's game scene loaded), on the fixed
// 1/60 s clock. Each swap is a press, HeadlessGame::DragSteps pointer moves and a release, one frame
// apart, as the runner's. Says in the log what it plays and how the game ended against the recording.
class ReplayPlayer final : public Platform::IEngineSystem {
public:
    explicit ReplayPlayer(Replay replay);

    void PreUpdate() override;
    void Render() override;

    // The level has ended, or rests after the last swap, or (a recorded stuck run) every swap is played;
    // the verdict is logged.
    bool Finished() const { return finished; }
    // Once finished: whether the game ended with the recorded result and hash (a stuck run: false).
    bool AsRecorded() const { return asRecorded; }
    // Once finished: the hash the game ended with; empty for a recorded stuck run.
    const std::string& Hash() const { return hash; }

private:
    void StartSwap();
    void Finish(std::string verdict);

    Replay replay;
    size_t next = 0;    // the swap to play next
    int dragStep = -1;  // -1: no swap under way; 0: pressed; then the pointer moves made
    Platform::Vector2 from, to;
    int stillFrames = 0;  // in a row, after the last swap
    bool ended = false;   // the level ended in the frame just run; the hash is taken after it
    bool finished = false;
    bool asRecorded = false;
    std::string hash;
};

}  // namespace Brisvale::Autoplay
