// What the runner sees of every frame from inside the engine: reshuffles begun, the end of play, the
// watchdog's releases and the board's invariants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "autoplay/run_result.h"
#include "core/game_state.h"
#include "platform/debug_log.h"
#include "platform/engine_system.h"
#include "soak/board_watch.h"

namespace Brisvale::Autoplay {

class FrameWatch final : public Platform::IEngineSystem {
public:
    // Counts into `result`; `log` is the capture of the run's lines, where the watchdog's releases show.
    FrameWatch(RunResult& result, bool check, const Platform::LogCapture& log);

    void Render() override;

    bool Ended() const { return ended; }
    int64_t Frames() const { return frames; }
    // The frame the watchdog first released input in while the board rested; 0 when it never had to.
    int64_t WatchdogFrame() const { return watchdogFrame; }

private:
    RunResult& result;
    bool check;
    const Platform::LogCapture& log;
    size_t logLinesSeen = 0;
    int64_t frames = 0;
    int64_t watchdogFrame = 0;
    bool blockedAtRest = false;  // in the frame before
    bool ended = false;
    Scripts::Core::GameState lastState = Scripts::Core::GameState::Map;
    Soak::BoardWatch board;
};

}  // namespace Brisvale::Autoplay
