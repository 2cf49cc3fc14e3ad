// One playthrough of a level on the real game, by a policy or by a replay's swaps at their frames.
#include "autoplay/playthrough.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>

#include "autoplay/best_swap.h"
#include "autoplay/frame_watch.h"
#include "core/game_state.h"
#include "core/level_manager.h"
#include "headless/board_dump.h"
#include "headless/headless_game.h"
#include "level/level_data.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/subscription.h"
#include "platform/time.h"

namespace Brisvale::Autoplay {

namespace {

using Headless::HeadlessGame;
using Scripts::Core::GameState;
using Scripts::Core::LevelManager;
using Scripts::Items::Move;

constexpr int MaxStillFrames = int(MaxStillSeconds) * HeadlessGame::FramesPerSecond;
// The game's own automatic play waits a second or more between its searches and its hint.
constexpr int MaxAutoMoveFrames = 30 * HeadlessGame::FramesPerSecond;
// No level lasts this long; one that does has lost its end (a limit that never runs out).
constexpr int64_t MaxRunFrames = int64_t(30) * 60 * HeadlessGame::FramesPerSecond;
// A swap taken back has run its way there and back (0.2 s each) well within this.
constexpr int RefusedAfterStillFrames = HeadlessGame::FramesPerSecond;

class Run {
public:
    Run(int level, int seed, Policy policy, bool check)
        : watch(result, check, log), policy(policy), random(uint64_t(seed)) {
        result.level = level;
        result.seed = seed;
        Platform::Engine::Current().AddSystem(&watch);
        turnEnd = LevelManager::OnTurnEnd.Subscribe([this] { ++turnEnds; });
        if (policy == Policy::Auto) TurnOnAutomaticPlay();
    }

    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunResult Play() {
        if (Open()) PlayByPolicy();
        return Finish();
    }

    RunResult Replay(const std::vector<TimedMove>& moves) {
        if (Open())
            for (const TimedMove& timed : moves) {
                while (!Over() && Platform::Time::frameCount() < timed.frame) game.driver().RunFrame();
                if (Over()) break;
                if (!PlayMove(timed.move)) break;
            }
        if (!Over() && !result.stuck) Settle();
        return Finish();
    }

private:
    bool Over() {
        if (!watch.Ended() && !result.stuck && watch.Frames() > MaxRunFrames)
            Stuck("the level did not end within " +
                  std::to_string(MaxRunFrames / HeadlessGame::FramesPerSecond / 60) +
                  " minutes of game time");
        return watch.Ended() || result.stuck;
    }

    void Stuck(std::string reason) {
        if (result.stuck) return;
        result.stuck = true;
        result.stuckReason = std::move(reason);
    }

    bool Open() {
        const bool opened = game.OpenLevel(result.level, result.seed, MaxStillSeconds);
        logLinesBeforePlay = log.Lines().size();
        if (opened) return true;
        if (!watch.Ended()) Stuck("the level did not come to rest after its opening");
        return false;
    }

    // The automatic play test reads its switch from the debug settings when the level scene is built.
    void TurnOnAutomaticPlay() {
        const auto file = game.OwnResources() / "Scriptable" / "DebugSettings.json";
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find("\"AI\": false");
        if (at != std::string::npos) text.replace(at, 11, "\"AI\": true");
        std::ofstream(file) << text;
    }

    void PlayByPolicy() {
        while (!Over()) {
            if (policy == Policy::Auto) {
                PlayAutomatically();
                continue;
            }
            if (!game.IsStill() && !Settle()) return;
            if (Over()) return;
            const std::optional<Move> move = Choose();
            if (!move) {
                WaitForReshuffle();
                continue;
            }
            result.moves.push_back({Platform::Time::frameCount(), *move});
            if (!PlayMove(*move)) return;
        }
    }

    std::optional<Move> Choose() {
        if (policy == Policy::Hint) return game.SearchMove();
        const std::vector<Move> swaps = game.AcceptedSwaps();
        if (swaps.empty()) return std::nullopt;
        if (policy == Policy::Best) return BestSwap::Choose(game, swaps);
        return swaps[std::uniform_int_distribution<size_t>(0, swaps.size() - 1)(random)];
    }

    // The game plays by itself; a turn it starts is counted, and a level that stops moving is stuck.
    void PlayAutomatically() {
        const int before = TurnsSoFar();
        const bool moved =
            game.driver().RunUntil([&] { return Over() || TurnsSoFar() != before; }, MaxAutoMoveFrames);
        if (!moved)
            Stuck("the automatic play made no move within " + std::to_string(MaxAutoMoveFrames / 60) + " s");
        if (TurnsSoFar() != before) ++result.turns;
    }

    // Press, drag and release; the move must start a turn, and the turn must end before the next move.
    // The board passes for still for a frame or two between the swap and its turn, so "still" alone does
    // not tell a refused move from one whose turn has not begun.
    bool PlayMove(const Move& move) {
        const int movesBefore = TurnsSoFar();
        const int endsBefore = turnEnds;
        if (!game.Press(move.col1, move.row1) || !game.DragTo(move.col2, move.row2) ||
            !game.Release(move.col2, move.row2)) {
            Stuck("the move's cells are missing");
            return false;
        }
        int stillFrames = 0;
        const bool settled = game.driver().RunUntil(
            [&] {
                if (Over()) return true;
                stillFrames = game.IsStill() ? stillFrames + 1 : 0;
                if (TurnsSoFar() != movesBefore) return turnEnds != endsBefore && stillFrames > 0;
                return stillFrames > RefusedAfterStillFrames;
            },
            MaxStillFrames);
        if (!settled) {
            Stuck("a turn did not come to rest within " + std::to_string(int(MaxStillSeconds)) + " s");
            return false;
        }
        if (TurnsSoFar() == movesBefore && !watch.Ended()) {
            Stuck("the game refused the move " + std::to_string(move.col1) + "," + std::to_string(move.row1) +
                  "-" + std::to_string(move.col2) + "," + std::to_string(move.row2));
            return false;
        }
        ++result.turns;
        return true;
    }

    int TurnsSoFar() const {
        const LevelManager* level = LevelManager::THIS.get();
        return level ? level->moveID : 0;
    }

    bool Settle() {
        if (game.driver().RunUntil([&] { return Over() || game.IsStill(); }, MaxStillFrames)) return true;
        Stuck("a turn did not come to rest within " + std::to_string(int(MaxStillSeconds)) + " s");
        return false;
    }

    // With no move on a still board the game must reshuffle, or end the level.
    void WaitForReshuffle() {
        const int before = result.reshuffles;
        const bool begun =
            game.driver().RunUntil([&] { return Over() || result.reshuffles != before; }, MaxStillFrames);
        if (!begun) Stuck("no move is possible and no reshuffle started");
    }

    RunResult Finish() {
        // A won level plays its win animations to the end before the score is final.
        if (result.win && !result.stuck)
            game.driver().RunUntil(
                [] { return !LevelManager::THIS || LevelManager::THIS->gameStatus() == GameState::Win; },
                MaxStillFrames);
        if (const LevelManager* level = LevelManager::THIS.get()) {
            result.score = LevelManager::Score;
            result.stars = level->stars;
        }
        if (!result.win) result.left = 0;
        if (watch.WatchdogFrame())
            Stuck("the watchdog had to release input, at frame " + std::to_string(watch.WatchdogFrame()));
        // The game's last error during play says more about a stuck run than where the runner noticed it.
        if (result.stuck)
            for (auto line = log.Lines().rbegin();
                 line != log.Lines().rend() - std::ptrdiff_t(logLinesBeforePlay); ++line)
                if (line->level == Platform::LogLevel::Error) {
                    result.stuckReason += " (last error: " + line->text + ")";
                    break;
                }
        result.hash = EndHash();
        return std::move(result);
    }

    Platform::LogCapture log;
    HeadlessGame game;
    RunResult result;
    FrameWatch watch;
    Policy policy;
    std::mt19937_64 random;
    int turnEnds = 0;
    Platform::Subscription turnEnd;
    // Errors of the start-up (an offline backend, say) say nothing about how play went.
    size_t logLinesBeforePlay = 0;
};

}  // namespace

bool Won(GameState state) {
    return state == GameState::PreWinAnimations || state == GameState::Win;
}

bool Lost(GameState state) {
    return state == GameState::PreFailed || state == GameState::GameOver || state == GameState::BombFailed;
}

std::string EndHash() {
    const LevelManager* level = LevelManager::THIS.get();
    const Scripts::Level::FieldBoard* field = level ? level->field() : nullptr;
    const GameState state = level ? level->gameStatus() : GameState::Map;
    const std::string stateLine = "state: " + std::to_string(int(state)) + " score " +
                                  std::to_string(level ? LevelManager::Score : 0) + " stars " +
                                  std::to_string(level ? level->stars : 0) + "\n";
    return HashText((field ? Headless::BoardDump::Of(*field) : std::string()) + stateLine);
}

std::string HashText(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

RunResult PlayRun(int level, int seed, Policy policy, bool check) {
    return Run(level, seed, policy, check).Play();
}

RunResult ReplayRun(int level, int seed, Policy policy, bool check, const std::vector<TimedMove>& moves) {
    return Run(level, seed, policy, check).Replay(moves);
}

}  // namespace Brisvale::Autoplay
