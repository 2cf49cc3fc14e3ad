// What the runner prints: the table or the JSON object of the level figures, and the per-run lines.
#pragma once

#include <ostream>
#include <vector>

#include "autoplay/autoplay_options.h"
#include "autoplay/level_summary.h"
#include "autoplay/run_result.h"

namespace Brisvale::Autoplay {

struct Totals {
    size_t playthroughs = 0;
    double seconds = 0;
    int jobs = 1;
    Policy policy = Policy::Hint;
};

// One summary per level, in the order the levels were asked for.
std::vector<LevelSummary> Summarize(const std::vector<RunResult>& runs);

void PrintTable(std::ostream& out, const std::vector<LevelSummary>& levels, const Totals& totals);
void PrintJson(std::ostream& out, const std::vector<LevelSummary>& levels, const Totals& totals);
void PrintPerRun(std::ostream& out, const std::vector<RunResult>& runs);

}  // namespace Brisvale::Autoplay
