// Token buckets per key (an identity or an address): a steady write rate with a burst allowance.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Brisvale::Server {

// The buckets live in this process only: they are a flood guard, not game state, so with several
// processes behind a balancer the allowance is per process.
class WriteLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // `perSecond` 0 turns the limit off. A full bucket holds `burst` writes.
    WriteLimiter(double perSecond, double burst);

    bool Allow(const std::string& key, Clock::time_point now = Clock::now());
    bool Enabled() const { return perSecond > 0; }

private:
    struct Bucket {
        double tokens;
        Clock::time_point refilled;
    };
    // Full buckets carry no information; past this many keys they are dropped,
    // at most once a second.
    static constexpr std::size_t kSweepAbove = 100000;

    void Sweep(Clock::time_point now);

    double perSecond;
    double burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    Clock::time_point lastSweep{};
};

}  // namespace Brisvale::Server
