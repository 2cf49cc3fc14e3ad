// The figures of one level over its runs: win rate with its 95% interval, means and fault counts.
#include "autoplay/level_summary.h"

#include <algorithm>
#include <cmath>

namespace Brisvale::Autoplay {

std::pair<double, double> WilsonInterval(int wins, int runs) {
    if (runs <= 0) return {0, 0};
    constexpr double z = 1.959963984540054;
    const double n = runs, p = double(wins) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void LevelSummary::Add(const RunResult& run) {
    level = run.level;
    ++runs;
    if (run.win) {
        ++wins;
        leftOnWinSum += run.left;
    }
    starSum += run.stars;
    scoreSum += run.score;
    turnSum += run.turns;
    reshuffles += run.reshuffles;
    stuck += run.stuck ? 1 : 0;
    breaches += run.breaches;
}

}  // namespace Brisvale::Autoplay
