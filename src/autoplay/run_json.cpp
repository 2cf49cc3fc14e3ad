// A run as JSON: the per-run line, the replay file, and what a worker process hands back.
#include "autoplay/run_json.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/level_load_report.h"

namespace Brisvale::Autoplay {

namespace {

// Writes each swap as its frame and a plain array in the order col1, row1, col2, row2: columns 2
// and 3 of row 4, pressed in frame 90, give {"frame":90,"swap":[2,4,3,4]}. MovesFromJson reads the
// four numbers by position, so the order must change in both or in neither.
nlohmann::ordered_json MovesJson(const RunResult& run) {
    // Made an array explicitly, so that a run without swaps gives [] and not null.
    auto moves = nlohmann::ordered_json::array();
    for (const TimedMove& timed : run.moves) {
        const auto& m = timed.move;
        moves.push_back({{"frame", timed.frame}, {"swap", {m.col1, m.row1, m.col2, m.row2}}});
    }
    return moves;
}

// A missing key, a swap of fewer than four entries or a value that is not a number throws a
// nlohmann exception, which ParseReplay turns into its error text. The order of the frames is not
// checked.
std::vector<TimedMove> MovesFromJson(const nlohmann::json& moves) {
    std::vector<TimedMove> list;
    for (const auto& entry : moves) {
        const auto& swap = entry.at("swap");
        list.push_back(
            {entry.at("frame").get<int64_t>(),
             {swap.at(0).get<int>(), swap.at(1).get<int>(), swap.at(2).get<int>(), swap.at(3).get<int>()}});
    }
    return list;
}

}  // namespace

// The ordered type keeps the keys in the order written here. A run that got stuck without winning
// reads "lose" too; only "stuck" tells it from a lost level.
nlohmann::ordered_json PerRunJson(const RunResult& run) {
    return {{"level", run.level},
            {"seed", run.seed},
            {"result", run.win ? "win" : "lose"},
            {"score", run.score},
            {"stars", run.stars},
            {"left", run.left},
            {"turns", run.turns},
            {"reshuffles", run.reshuffles},
            {"stuck", run.stuck},
            {"hash", run.hash}};
}

// Extends the per-run object, so a key added there reaches a worker's results as well.
nlohmann::ordered_json FullRunJson(const RunResult& run) {
    nlohmann::ordered_json json = PerRunJson(run);
    json["stuck_reason"] = run.stuckReason;
    json["breaches"] = run.breaches;
    json["first_breach"] = run.firstBreach;
    json["moves"] = MovesJson(run);
    return json;
}

// Level, seed and result must be present, or at() throws. The other fields fall back to defaults,
// which lets this one reader take the per-run, full and replay forms: a replay has no score, for
// example, and gets 0. A field that is present with the wrong kind still throws.
RunResult RunFromJson(const nlohmann::json& json) {
    RunResult run;
    run.level = json.at("level").get<int>();
    run.seed = json.at("seed").get<int>();
    run.win = json.at("result").get<std::string>() == "win";
    run.score = json.value("score", 0);
    run.stars = json.value("stars", 0);
    run.left = json.value("left", 0);
    run.turns = json.value("turns", 0);
    run.reshuffles = json.value("reshuffles", 0);
    run.stuck = json.value("stuck", false);
    run.stuckReason = json.value("stuck_reason", std::string());
    run.breaches = json.value("breaches", 0);
    run.firstBreach = json.value("first_breach", std::string());
    run.hash = json.value("hash", std::string());
    if (json.contains("moves")) run.moves = MovesFromJson(json.at("moves"));
    return run;
}

// Leaves out score, stars, left, turns and reshuffles, so these are 0 in a run read back from a
// replay.
std::string ReplayText(const RunResult& run, Policy policy) {
    nlohmann::ordered_json json{{"format", ReplayFormatVersion},
                                {"level", run.level},
                                {"seed", run.seed},
                                {"policy", PolicyName(policy)},
                                {"moves", MovesJson(run)},
                                {"result", run.win ? "win" : "lose"},
                                {"stuck", run.stuck},
                                {"hash", run.hash}};
    return json.dump(2) + "\n";
}

std::optional<Replay> ParseReplay(const std::string& text, std::string& error) {
    // With exceptions switched off, malformed text comes back as a discarded value, tested below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the replay is not JSON";
        return std::nullopt;
    }
    // Covers the at(), value() and get() calls here and those inside RunFromJson and
    // MovesFromJson.
    try {
        // Comes before the other fields are read, so a replay of another format is reported as
        // that and not as one lacking a field.
        if (json.at("format").get<int>() != ReplayFormatVersion) {
            error = "the replay is of format " + json.at("format").dump() + "; only format " +
                    std::to_string(ReplayFormatVersion) + " is read";
            return std::nullopt;
        }
        Replay replay;
        const std::string policy = json.at("policy").get<std::string>();
        if (!PolicyFromName(policy, replay.policy)) {
            error = "the replay's policy " + policy + " is none of hint, auto, random, best";
            return std::nullopt;
        }
        replay.run = RunFromJson(json);
        // Only the lower bound is known here; ReadReplayFile asks the level report about the level
        // itself.
        if (replay.run.level < 1) {
            error = "the replay's level must be 1 or more";
            return std::nullopt;
        }
        return replay;
    } catch (const nlohmann::json::exception& bad) {
        error = std::string("the replay lacks a field or has one of the wrong kind: ") + bad.what();
        return std::nullopt;
    }
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the replay " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::optional<Replay> replay = ParseReplay(text.str(), error);
    if (!replay) {
        // ParseReplay sees only text, so the file's name is put in front here.
        error = path + ": " + error;
        return std::nullopt;
    }
    // An empty fault means the level can be used.
    if (const std::string fault = Scripts::Level::LevelLoadReport::Fault(replay->run.level); !fault.empty()) {
        error = path + ": " + fault;
        return std::nullopt;
    }
    return replay;
}

}  // namespace Brisvale::Autoplay
