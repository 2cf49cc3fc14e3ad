// What the runner sees of every frame from inside the engine: reshuffles begun, the end of play, the
// watchdog's releases and the board's invariants.
#include "autoplay/frame_watch.h"

#include <string>
#include <string_view>

#include "autoplay/playthrough.h"
#include "core/game_loop_check_manager.h"
#include "core/level_manager.h"
#include "level/level_data.h"
#include "platform/time.h"

namespace Brisvale::Autoplay {

namespace {

using Scripts::Core::GameLoopCheckManager;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;

constexpr std::string_view WatchdogLine = "the watchdog released input";

}  // namespace

FrameWatch::FrameWatch(RunResult& result, bool check, const Platform::LogCapture& log)
    : result(result), check(check), log(log) {
    board.Reset();
}

void FrameWatch::Render() {
    ++frames;
    const LevelManager* level = LevelManager::THIS.get();
    // The watchdog also frees input in the middle of a turn that runs longer than its limit (marmalade
    // fliers searching over a cascading board), and during the win sequence's detonations, which leave
    // the release to it by design; such a turn ends by itself or counts as stuck by its length. The
    // watchdog has had to release input only when the board was resting with input blocked. Its release
    // comes at one of its checks, so the board is looked at only in a frame before a check that may
    // release.
    for (; logLinesSeen < log.Lines().size(); ++logLinesSeen)
        if (log.Lines()[logLinesSeen].text.find(WatchdogLine) != std::string::npos && !watchdogFrame &&
            blockedAtRest)
            watchdogFrame = Platform::Time::frameCount();
    const GameLoopCheckManager* watchdog = GameLoopCheckManager::Instance.get();
    blockedAtRest = level && watchdog && watchdog->MayReleaseAtNextCheck() && level->DragBlocked() &&
                    level->IsBoardAtRest();
    if (!level) return;
    const GameState state = level->gameStatus();
    if (state == GameState::RegenLevel && lastState != GameState::RegenLevel) ++result.reshuffles;
    lastState = state;
    if (!ended && (Won(state) || Lost(state))) {
        ended = true;
        result.win = Won(state);
        result.left = Scripts::Level::LevelData::THIS ? Scripts::Level::LevelData::THIS->limit : 0;
    }
    if (!check) return;
    const std::string breach = board.AfterFrame();
    if (breach.empty()) return;
    if (result.breaches++ == 0)
        result.firstBreach = "frame " + std::to_string(Platform::Time::frameCount()) + ": " + breach;
}

}  // namespace Brisvale::Autoplay
