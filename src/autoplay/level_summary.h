// The figures of one level over its runs: win rate with its 95% interval, means and fault counts.
#pragma once

#include <utility>

#include "autoplay/run_result.h"

namespace Brisvale::Autoplay {

// Wilson's score interval at 95% for `wins` out of `runs`; {0, 0} without runs.
std::pair<double, double> WilsonInterval(int wins, int runs);

struct LevelSummary {
    int level = 0;
    int runs = 0;
    int wins = 0;
    double starSum = 0, scoreSum = 0, leftOnWinSum = 0, turnSum = 0;
    int reshuffles = 0;
    int stuck = 0;
    int breaches = 0;

    void Add(const RunResult& run);
    double WinRate() const { return runs ? double(wins) / runs : 0; }
    double MeanStars() const { return runs ? starSum / runs : 0; }
    double MeanScore() const { return runs ? scoreSum / runs : 0; }
    double MeanLeftOnWin() const { return wins ? leftOnWinSum / wins : 0; }
    double MeanTurns() const { return runs ? turnSum / runs : 0; }
};

}  // namespace Brisvale::Autoplay
