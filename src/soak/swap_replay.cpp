// Plays a list of swaps on a level the way a player's finger does (press, four moves, release), runs
// until the board is still and waits the pause, checking the board after every frame.
#include "soak/swap_replay.h"

#include "core/board_validator.h"
#include "core/level_manager.h"
#include "headless/headless_game.h"

#include <utility>

namespace Brisvale::Soak {

using Scripts::Core::BoardValidator;

SwapReplay::SwapReplay(Headless::HeadlessGame& game, int pauseFrames) : game(game), pauseFrames(pauseFrames) {
    game.WatchFrames([this] {
        if (firstBreach.empty()) firstBreach = watch.AfterFrame();
    });
}

SwapReplay::~SwapReplay() {
    game.WatchFrames(nullptr);
}

std::string SwapReplay::TakeBreach() {
    return std::exchange(firstBreach, {});
}

std::string SwapReplay::RunUntilStill() {
    if (game.RunUntilStill(MaxTurnSeconds)) return TakeBreach();
    if (std::string breach = TakeBreach(); !breach.empty()) return breach;
    return "the board did not come to rest within " + std::to_string(int(MaxTurnSeconds)) +
           " s: " + BoardWatch::WhyNotStill();
}

ReplayResult SwapReplay::Open(int level, int seed) {
    watch.IgnoreScore();
    game.OpenLevel(level, seed, MaxTurnSeconds);
    if (!Scripts::Core::LevelManager::THIS) return {0, "level " + std::to_string(level) + " did not open"};
    ReplayResult opened{0, RunUntilStill()};
    watch.Reset();
    return opened;
}

std::string SwapReplay::PlaySwap(const ScriptedSwap& swap) {
    if (!game.Press(swap.from.x, swap.from.y))
        return "swap from " + BoardValidator::CellName(swap.from.x, swap.from.y) +
               ", a position outside the field";
    // The grid's spacing places a target outside the field too: a drag off the edge.
    game.DragToPoint(*game.GridPoint(swap.to.x, swap.to.y));
    game.ReleaseAtPoint(*game.GridPoint(swap.to.x, swap.to.y));
    if (std::string breach = RunUntilStill(); !breach.empty()) return breach;
    game.RunFrames(pauseFrames);
    return TakeBreach();
}

std::string SwapReplay::PlayTail() {
    game.RunFrames(int(TailSeconds * Headless::HeadlessGame::FramesPerSecond));
    return TakeBreach();
}

ReplayResult SwapReplay::Play(int level, int seed, const std::vector<ScriptedSwap>& swaps) {
    if (ReplayResult opened = Open(level, seed); !opened.clean()) return opened;
    for (size_t i = 0; i < swaps.size(); ++i)
        if (std::string breach = PlaySwap(swaps[i]); !breach.empty()) return {int(i) + 1, breach};
    return {int(swaps.size()), PlayTail()};
}

}  // namespace Brisvale::Soak
