// A run as JSON: the per-run line, the replay file, and what a worker process hands back.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "autoplay/autoplay_options.h"
#include "autoplay/run_result.h"

namespace Brisvale::Autoplay {

constexpr int ReplayFormatVersion = 1;

// {"level","seed","result","score","stars","left","turns","reshuffles","stuck","hash"}.
nlohmann::ordered_json PerRunJson(const RunResult& run);
// Everything, the swaps and the faults included, for a worker's results.
nlohmann::ordered_json FullRunJson(const RunResult& run);
RunResult RunFromJson(const nlohmann::json& json);

struct Replay {
    Policy policy = Policy::Hint;
    RunResult run;  // level, seed, moves, result and hash as recorded
};

std::string ReplayText(const RunResult& run, Policy policy);
// The replay in `text`; nullopt with `error` set when it does not parse or is of another version.
std::optional<Replay> ParseReplay(const std::string& text, std::string& error);
// The replay in the file at `path`; nullopt with `error` set (naming the file) when it cannot be read,
// does not parse, is of another version, or names a level the resources do not have.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);

}  // namespace Brisvale::Autoplay
