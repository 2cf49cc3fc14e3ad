// Refill on use: a bucket gains perSecond tokens per second since it was last touched, up to burst.
#include "server/write_limiter.h"

#include <algorithm>

namespace Brisvale::Server {

// Each key spends one token per write from a bucket that refills with elapsed time. One mutex
// covers the map, its buckets and the sweep time, so the sweep must run with it held. A burst
// below 1 is raised to 1, since no write could pass otherwise.
WriteLimiter::WriteLimiter(double perSecond, double burst)
    : perSecond(perSecond), burst(std::max(1.0, burst)) {}

void WriteLimiter::Sweep(Clock::time_point now) {
    std::erase_if(buckets, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.refilled).count();
        return entry.second.tokens + elapsed * perSecond >= burst;
    });
}

bool WriteLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (!Enabled()) return true;
    std::lock_guard lock(mutex);
    if (buckets.size() > kSweepAbove && now - lastSweep > std::chrono::seconds(1)) {
        Sweep(now);
        lastSweep = now;
    }
    auto [entry, added] = buckets.try_emplace(key, Bucket{burst, now});
    Bucket& bucket = entry->second;
    if (!added) {
        const double elapsed = std::chrono::duration<double>(now - bucket.refilled).count();
        // At 5 per second and burst 10, 2 tokens become 7 after one second and stop at 10 after
        // four.
        bucket.tokens = std::min(burst, bucket.tokens + elapsed * perSecond);
        bucket.refilled = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

}  // namespace Brisvale::Server
