// One playthrough of a level on the real game, by a policy or by a replay's swaps at their frames.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "autoplay/autoplay_options.h"
#include "autoplay/run_result.h"
#include "core/game_state.h"

namespace Brisvale::Autoplay {

// Game time a turn, a level start or a reshuffle may take before the run counts as stuck.
constexpr float MaxStillSeconds = 60;

// Plays level `level` with seed `seed` until it is won or lost, or until it gets stuck. The level is
// opened the way a player opens it, with a fresh player state; every frame is a fixed 1/60 s.
RunResult PlayRun(int level, int seed, Policy policy, bool check);

// Plays `moves` back, each pressed in the frame it was recorded in.
RunResult ReplayRun(int level, int seed, Policy policy, bool check, const std::vector<TimedMove>& moves);

// The play states of a won level (the win sequence, then Win) and of a lost one.
bool Won(Scripts::Core::GameState state);
bool Lost(Scripts::Core::GameState state);

// The hash a run ends with: of the level in play's board dump and its state, score and stars.
std::string EndHash();

// FNV-1a (64 bits) as 16 hex digits: the same on every platform and compiler.
std::string HashText(std::string_view text);

}  // namespace Brisvale::Autoplay
