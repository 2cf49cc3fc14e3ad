// Plays a list of swaps on a level the way a player's finger does (press, four moves, release), runs
// until the board is still and waits the pause, checking the board after every frame.
#include "soak/swap_replay.h"

#include "blocks/square.h"
#include "core/board_validator.h"
#include "core/level_manager.h"
#include "level/field_board.h"
#include "platform/headless_driver.h"
#include "platform/scene_manager.h"
#include "scenes/scenes.h"

namespace Brisvale::Soak {

using Platform::Vector2;
using Scripts::Core::LevelManager;

namespace {

// Pointer moves between press and release, so the drag is seen on its way like a finger's.
constexpr int DragSteps = 4;

bool IsStill() {
    const LevelManager* level = LevelManager::THIS.get();
    return level && level->IsBoardStill();
}

}  // namespace

SwapReplay::SwapReplay(Platform::HeadlessDriver& driver, int pauseFrames)
    : driver(driver), pauseFrames(pauseFrames) {}

std::string SwapReplay::Frame() {
    driver.RunFrame();
    return watch.AfterFrame();
}

std::string SwapReplay::RunUntilStill() {
    for (int frame = 0; frame < MaxTurnSeconds * FramesPerSecond; ++frame) {
        if (IsStill()) return {};
        if (std::string breach = Frame(); !breach.empty()) return breach;
    }
    if (IsStill()) return {};
    return "the board did not come to rest within " + std::to_string(MaxTurnSeconds) +
           " s: " + BoardWatch::WhyNotStill();
}

ReplayResult SwapReplay::Open(int level) {
    Platform::SceneManager::LoadScene(Scenes::RegisterAll(Scenes::LaunchOptions{level}));
    // The load takes effect in the next frame; until then the board of an earlier level would pass for
    // the new one.
    driver.RunFrame();
    watch.IgnoreScore();
    if (!LevelManager::THIS) return {0, "level " + std::to_string(level) + " did not open"};
    ReplayResult opened{0, RunUntilStill()};
    watch.Reset();
    return opened;
}

std::string SwapReplay::PlaySwap(const ScriptedSwap& swap) {
    const LevelManager* level = LevelManager::THIS.get();
    const Scripts::Level::FieldBoard* board = level ? level->field() : nullptr;
    const Scripts::Blocks::Square* from = board ? board->GetSquare(swap.from.x, swap.from.y) : nullptr;
    if (!from)
        return "swap from " + Scripts::Core::BoardValidator::CellName(swap.from.x, swap.from.y) +
               ", a position outside the field";
    const Vector2 start = from->transform().position().xy();
    // Cell (c, r) lies at the first cell's position plus (width * c, -height * r), outside the grid too.
    const Vector2 end = start + Vector2(board->squareWidth * float(swap.to.x - swap.from.x),
                                        -board->squareHeight * float(swap.to.y - swap.from.y));
    driver.PressAt(start);
    if (std::string breach = Frame(); !breach.empty()) return breach;
    for (int step = 1; step <= DragSteps; ++step) {
        driver.MoveTo(Vector2::Lerp(start, end, float(step) / DragSteps));
        if (std::string breach = Frame(); !breach.empty()) return breach;
    }
    driver.ReleaseAt(end);
    if (std::string breach = Frame(); !breach.empty()) return breach;
    if (std::string breach = RunUntilStill(); !breach.empty()) return breach;
    for (int frame = 0; frame < pauseFrames; ++frame)
        if (std::string breach = Frame(); !breach.empty()) return breach;
    return {};
}

ReplayResult SwapReplay::Play(int level, const std::vector<ScriptedSwap>& swaps) {
    if (ReplayResult opened = Open(level); !opened.clean()) return opened;
    for (size_t i = 0; i < swaps.size(); ++i)
        if (std::string breach = PlaySwap(swaps[i]); !breach.empty()) return {int(i) + 1, breach};
    for (int frame = 0; frame < TailSeconds * FramesPerSecond; ++frame)
        if (std::string breach = Frame(); !breach.empty()) return {int(swaps.size()), breach};
    return {int(swaps.size()), {}};
}

}  // namespace Brisvale::Soak
