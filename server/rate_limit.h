#pragma once
// Token buckets by client: each key (a token's hash, an address) earns `rate` calls a
// second up to `burst` in hand. The table is bounded: when it holds kMaxKeys, buckets
// that have filled up again (idle clients) are forgotten first, and if none has, the
// newcomer is refused rather than letting the table grow. Per process: two servers behind
// one balancer each allow the rate.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxKeys = 100000;

    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}
    // Takes one call from key's bucket. 0 when allowed, else the seconds to wait (≥ 1).
    int take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    void forgetIdle(Clock::time_point now);

    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace server
