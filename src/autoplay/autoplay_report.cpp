// What the runner prints: the table or the JSON object of the level figures, and the per-run lines.
#include "autoplay/autoplay_report.h"

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/run_json.h"

namespace Brisvale::Autoplay {

namespace {

// Turns finished runs into text on a stream. Summarize folds the runs into level summaries, which
// PrintTable or PrintJson writes together with the totals, while PrintPerRun needs no summary and
// writes the runs themselves. Both summary printers share this rate, which is 0 when no time was
// measured, so nothing is divided by zero.
double PerSecond(const Totals& totals) {
    return totals.seconds > 0 ? double(totals.playthroughs) / totals.seconds : 0;
}

std::string Format(const char* format, auto... values) {
    char line[256];
    // Writes at most 255 characters and a terminator, so longer text is cut off. The values are
    // passed on unchecked and must match the format's types.
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

}  // namespace

std::vector<LevelSummary> Summarize(const std::vector<RunResult>& runs) {
    std::vector<LevelSummary> levels;
    for (const RunResult& run : runs) {
        // Compares only with the summary before, so the runs of a level must stand next to each
        // other: levels 1, 1, 2 give two summaries, but 1, 2, 1 give three.
        if (levels.empty() || levels.back().level != run.level) levels.emplace_back();
        levels.back().Add(run);
    }
    return levels;
}

void PrintTable(std::ostream& out, const std::vector<LevelSummary>& levels, const Totals& totals) {
    out << "level  runs  wins  win rate (95%)         stars     score  left/win  turns  reshuffles  stuck  "
           "breaches\n";
    for (const LevelSummary& level : levels) {
        // The bounds are fractions, like the win rate, and are multiplied by 100 for the table:
        // 0.5 prints as 50.0.
        const auto [low, high] = WilsonInterval(level.wins, level.runs);
        out << Format("%5d %5d %5d  %5.1f%% [%5.1f, %5.1f]  %6.2f %9.0f  %8.2f %6.1f  %10d  %5d  %8d\n",
                      level.level, level.runs, level.wins, 100 * level.WinRate(), 100 * low, 100 * high,
                      level.MeanStars(), level.MeanScore(), level.MeanLeftOnWin(), level.MeanTurns(),
                      level.reshuffles, level.stuck, level.breaches);
    }
    // %s needs a terminated string, which a string_view does not promise, so the policy name is
    // copied into a temporary that lasts until the call is done.
    out << Format("%zu playthroughs in %.2f s: %.1f playthroughs/s (%d jobs, policy %s)\n",
                  totals.playthroughs, totals.seconds, PerSecond(totals), totals.jobs,
                  std::string(PolicyName(totals.policy)).c_str());
}

void PrintJson(std::ostream& out, const std::vector<LevelSummary>& levels, const Totals& totals) {
    // The ordered variant keeps the keys in the order written here; plain json would sort them by
    // name.
    auto list = nlohmann::ordered_json::array();
    for (const LevelSummary& level : levels) {
        // Unlike in the table, the bounds stay fractions here and go out as an array of two
        // numbers.
        const auto [low, high] = WilsonInterval(level.wins, level.runs);
        list.push_back({{"level", level.level},
                        {"runs", level.runs},
                        {"wins", level.wins},
                        {"win_rate", level.WinRate()},
                        {"win_rate_ci95", {low, high}},
                        {"mean_stars", level.MeanStars()},
                        {"mean_score", level.MeanScore()},
                        {"mean_left_on_win", level.MeanLeftOnWin()},
                        {"mean_turns", level.MeanTurns()},
                        {"reshuffles", level.reshuffles},
                        {"stuck", level.stuck},
                        {"invariant_breaches", level.breaches}});
    }
    const nlohmann::ordered_json json{{"levels", list},
                                      {"playthroughs", totals.playthroughs},
                                      {"seconds", totals.seconds},
                                      {"playthroughs_per_second", PerSecond(totals)},
                                      {"jobs", totals.jobs},
                                      {"policy", PolicyName(totals.policy)}};
    out << json.dump() << '\n';
}

void PrintPerRun(std::ostream& out, const std::vector<RunResult>& runs) {
    // dump without an indent puts the whole object on one line, which keeps the output at one line
    // per run.
    for (const RunResult& run : runs) out << PerRunJson(run).dump() << '\n';
}

}  // namespace Brisvale::Autoplay
