/*
 * Buckets refill only when touched: the time since a key's last call is turned into tokens under
 * the lock, so no timer runs.
 */
#include "server/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace server {

int RateLimiter::take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= kMaxKeys) forgetIdle(now);
        if (buckets_.size() >= kMaxKeys) return 1;
        it = buckets_.emplace(key, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    double seconds = std::chrono::duration<double>(now - b.at).count();
    // Callers read the clock before taking the lock, so a later holder may bring an earlier time;
    // the clamp stops that from taking tokens away.
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * rate_);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // At rate 2 with 0.5 tokens left, 0.25 s rounds up to 1.
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / rate_)));
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double seconds = std::chrono::duration<double>(now - it->second.at).count();
        if (it->second.tokens + seconds * rate_ >= burst_) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace server
