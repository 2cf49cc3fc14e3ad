// Runs every playthrough asked for, in worker processes, and merges their results in run order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "autoplay/autoplay_options.h"
#include "autoplay/run_result.h"

namespace Brisvale::Autoplay {

struct RunPlan {
    int level = 0;
    int seed = 0;
};

// Level by level, run i of a level with seed S + i.
std::vector<RunPlan> PlanRuns(const AutoplayOptions& options);

// Plays the plan in `jobs` worker processes (here, when 1) and returns the results in plan order;
// `progress` is told how many are done. A worker that dies leaves its runs marked stuck with the reason.
std::vector<RunResult> PlayPlan(const std::vector<RunPlan>& plan, const AutoplayOptions& options, int jobs,
                                const std::function<void(size_t done)>& progress);

}  // namespace Brisvale::Autoplay
