// Plays a list of swaps on a level the way a player's finger does (press, four moves, release), runs
// until the board is still and waits the pause, checking the board after every frame.
#include "soak/swap_replay.h"

#include <utility>

#include "core/level_manager.h"
#include "headless/headless_game.h"

namespace Brisvale::Soak {

using Scripts::Core::GameState;

// The callback captures `this`, so the replay must stay at one address and must unhook itself
// before it goes. Once a breach is held, AfterFrame is not called again until TakeBreach clears
// it, so the first breach is the one reported.
SwapReplay::SwapReplay(Headless::HeadlessGame& game, int pauseFrames) : game(game), pauseFrames(pauseFrames) {
    game.WatchFrames([this] {
        if (firstBreach.empty()) firstBreach = watch.AfterFrame();
    });
}

SwapReplay::~SwapReplay() {
    game.WatchFrames(nullptr);
}

std::string SwapReplay::TakeBreach() {
    // Emptying the field also lets the frame callback start checking again.
    return std::exchange(firstBreach, {});
}

bool SwapReplay::LevelEnded() const {
    switch (game.State()) {
        case GameState::PreFailed:
        case GameState::GameOver:
        case GameState::PreWinAnimations:
        case GameState::Win:
        case GameState::BombFailed:
            return true;
        default:
            return false;
    }
}

// Stillness is tested before each frame, so a board already at rest runs none. A breach does not
// stop the loop: it is held and returned when the board rests, the level ends or the time runs
// out.
std::string SwapReplay::RunUntilStill() {
    for (int frame = int(MaxTurnSeconds * Headless::HeadlessGame::FramesPerSecond); frame > 0; --frame) {
        if (game.IsStill() || LevelEnded()) return TakeBreach();
        game.RunFrames(1);
    }
    // The loop tests before it runs a frame, so the outcome of its last frame still has to be
    // looked at here.
    if (game.IsStill() || LevelEnded()) return TakeBreach();
    // A breach seen on the way is reported in preference to the timeout.
    if (std::string breach = TakeBreach(); !breach.empty()) return breach;
    return "the board did not come to rest within " + std::to_string(int(MaxTurnSeconds)) +
           " s: " + BoardWatch::WhyNotStill();
}

ReplayResult SwapReplay::Open(int level, int seed) {
    // Has to come before OpenLevel, whose frames may show a score lower than the previous level's
    // floor.
    watch.IgnoreScore();
    game.OpenLevel(level, seed, 0);
    if (!Scripts::Core::LevelManager::THIS) return {0, "level " + std::to_string(level) + " did not open"};
    ReplayResult opened{0, RunUntilStill()};
    watch.Reset();
    return opened;
}

std::string SwapReplay::PlaySwap(const ScriptedSwap& swap) {
    // The grid's spacing places a position outside the field too: a drag off the edge.
    const auto from = game.GridPoint(swap.from.x, swap.from.y);
    const auto to = game.GridPoint(swap.to.x, swap.to.y);
    if (!from || !to) return "no field to swap on";
    game.PressAtPoint(*from);
    game.DragToPoint(*to);
    game.ReleaseAtPoint(*to);
    if (std::string breach = RunUntilStill(); !breach.empty()) return breach;
    // The pause frames are watched as well, so a breach in them belongs to this swap. They are
    // skipped if the swap has already failed.
    game.RunFrames(pauseFrames);
    return TakeBreach();
}

std::string SwapReplay::PlayTail() {
    game.RunFrames(int(TailSeconds * Headless::HeadlessGame::FramesPerSecond));
    return TakeBreach();
}

// The count goes up before each swap, so a breach in the third swap gives turn 3. When the level
// ends early the remaining swaps are dropped, but the tail still runs and reports the last swap
// played.
ReplayResult SwapReplay::Play(int level, int seed, const std::vector<ScriptedSwap>& swaps) {
    if (ReplayResult opened = Open(level, seed); !opened.clean()) return opened;
    int played = 0;
    for (const ScriptedSwap& swap : swaps) {
        if (LevelEnded()) break;
        ++played;
        if (std::string breach = PlaySwap(swap); !breach.empty()) return {played, breach};
    }
    return {played, PlayTail()};
}

}  // namespace Brisvale::Soak
