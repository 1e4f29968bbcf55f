#pragma once
// Token-bucket rate limits per key (a player id or a remote address).
// Thread-safe. Buckets that have refilled completely are forgotten now and
// then, so memory follows the number of recently active keys.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "apps/services/ServerClock.h"
#include "apps/services/ServerSettings.h"

namespace services {

class RateLimiter {
 public:
  RateLimiter(RateLimit limit, const ServerClock& clock) : limit_(limit), clock_(clock) {}

  // Takes one request from `key`'s bucket; false when it is empty.
  bool allow(const std::string& key);
  // Seconds until `key` may make its next request (0 when it may now).
  int retryAfterSeconds(const std::string& key) const;

  std::size_t trackedKeys() const;

 private:
  struct Bucket {
    double tokens;
    int64_t lastMs;
  };
  double refilled(const Bucket& bucket, int64_t nowMs) const;
  void forgetFullBuckets(int64_t nowMs);

  RateLimit limit_;
  const ServerClock& clock_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::size_t callsSincePrune_ = 0;
};

}  // namespace services
