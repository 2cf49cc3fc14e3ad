// Plays a replay's swaps in whatever drives the engine (the desktop game's window): each pressed in the
// frame it was recorded in, the way the runner plays it, and the end compared with the recording.
#include "autoplay/replay_player.h"

#include <utility>

#include "autoplay/playthrough.h"
#include "blocks/square.h"
#include "core/board_validator.h"
#include "core/level_manager.h"
#include "headless/headless_game.h"
#include "level/field_board.h"
#include "platform/debug_log.h"
#include "platform/headless_driver.h"
#include "platform/input.h"
#include "platform/time.h"

namespace Brisvale::Autoplay {

namespace {

using Scripts::Core::GameState;
using Scripts::Core::LevelManager;

// A second of rest after the last swap.
constexpr int RestFrames = Headless::HeadlessGame::FramesPerSecond;

}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay(std::move(replay)) {
    Platform::Debug::Log("replay: level " + std::to_string(this->replay.run.level) + ", seed " +
                         std::to_string(this->replay.run.seed) + ", " +
                         std::to_string(this->replay.run.moves.size()) + " swaps of the " +
                         std::string(PolicyName(this->replay.policy)) + " player");
}

// The runner takes a run's hash once the frame that ended the level is over.
void ReplayPlayer::PreUpdate() {
    if (!ended || finished) return;
    hash = EndHash();
    const bool win = Won(LevelManager::THIS ? LevelManager::THIS->gameStatus() : GameState::Map);
    const std::string end = std::string(win ? "win" : "lose") + " " + hash;
    const std::string recorded = std::string(replay.run.win ? "win" : "lose") + " " + replay.run.hash;
    asRecorded = !replay.run.stuck && end == recorded;
    Finish(asRecorded ? "the game ended as recorded: " + end
                      : "the game ended otherwise: " + end + " instead of " + recorded);
}

void ReplayPlayer::Render() {
    if (finished || ended) return;
    const LevelManager* level = LevelManager::THIS.get();
    const GameState state = level ? level->gameStatus() : GameState::Map;
    // A won level's score is final once its win sequence is over, a lost one's at once.
    if (state == GameState::Win || Lost(state)) {
        ended = true;
        return;
    }
    if (dragStep < 0) {
        if (next < replay.run.moves.size() && !Won(state) &&
            Platform::Time::frameCount() >= replay.run.moves[next].frame)
            StartSwap();
        else if (next == replay.run.moves.size() && replay.run.stuck)
            Finish("every swap is played; the recorded run got stuck from here");
        // A level that rests after the last swap instead of ending is not the recorded game (the board
        // reads still for a frame or two between a swap and its turn).
        else if (next == replay.run.moves.size())
            ended = (stillFrames = level && level->IsBoardStill() ? stillFrames + 1 : 0) > RestFrames;
        return;
    }
    if (dragStep < Headless::HeadlessGame::DragSteps) {
        ++dragStep;
        Platform::Input::FeedPointerMove(Platform::HeadlessDriver::WorldToScreen(
            Platform::Vector2::Lerp(from, to, float(dragStep) / Headless::HeadlessGame::DragSteps)));
        return;
    }
    Platform::Input::FeedPointer(0, false, Platform::HeadlessDriver::WorldToScreen(to));
    dragStep = -1;
    ++next;
}

void ReplayPlayer::StartSwap() {
    const Scripts::Items::Move& move = replay.run.moves[next].move;
    const LevelManager* level = LevelManager::THIS.get();
    const Scripts::Level::FieldBoard* field = level ? level->field() : nullptr;
    const Scripts::Blocks::Square* first = field ? field->GetSquare(move.col1, move.row1) : nullptr;
    const Scripts::Blocks::Square* second = field ? field->GetSquare(move.col2, move.row2) : nullptr;
    const std::string swap = Scripts::Core::BoardValidator::CellName(move.col1, move.row1) + "-" +
                             Scripts::Core::BoardValidator::CellName(move.col2, move.row2);
    if (!first || !second) {
        Platform::Debug::LogError("replay: the cells of swap " + std::to_string(next + 1) + ", " + swap +
                                  ", are not on the board; the replay stops");
        Finish("stopped at swap " + std::to_string(next + 1));
        return;
    }
    from = first->transform().position().xy();
    to = second->transform().position().xy();
    Platform::Debug::Log("replay: swap " + std::to_string(next + 1) + " of " +
                         std::to_string(replay.run.moves.size()) + ", " + swap + ", at frame " +
                         std::to_string(Platform::Time::frameCount()));
    Platform::Input::FeedPointer(0, true, Platform::HeadlessDriver::WorldToScreen(from));
    dragStep = 0;
}

void ReplayPlayer::Finish(std::string verdict) {
    finished = true;
    Platform::Debug::Log("replay: " + verdict);
}

}  // namespace Brisvale::Autoplay
