/*
 * Refills each bucket from the time elapsed whenever it is looked at, so no timer is needed. allow
 * stores the refilled amount and takes a token, while retryAfterSeconds only computes it.
 */
#include "apps/services/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace services {

namespace {
constexpr std::size_t kPruneEvery = 4096;
}

double RateLimiter::refilled(const Bucket& bucket, int64_t nowMs) const {
  const double elapsed = static_cast<double>(std::max<int64_t>(0, nowMs - bucket.lastMs)) / 1000.0;
  return std::min(limit_.burst, bucket.tokens + elapsed * limit_.perSecond);
}

bool RateLimiter::allow(const std::string& key) {
  const int64_t now = clock_.nowMs();
  std::lock_guard lock(mutex_);
  // Pruning comes before the lookup; afterwards it could erase the new, still full bucket that the
  // reference below points to.
  if (++callsSincePrune_ >= kPruneEvery) forgetFullBuckets(now);
  auto [it, inserted] = buckets_.try_emplace(key, Bucket{limit_.burst, now});
  Bucket& bucket = it->second;
  bucket.tokens = refilled(bucket, now);
  bucket.lastMs = now;
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

int RateLimiter::retryAfterSeconds(const std::string& key) const {
  const int64_t now = clock_.nowMs();
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) return 0;
  const double missing = 1.0 - refilled(it->second, now);
  if (missing <= 0 || limit_.perSecond <= 0) return missing <= 0 ? 0 : 60;
  // Rounded up so that the wait is long enough: 0.25 tokens at 0.5 per second lack 0.75, which
  // takes 1.5 s and gives 2.
  return static_cast<int>(std::ceil(missing / limit_.perSecond));
}

std::size_t RateLimiter::trackedKeys() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

// A full bucket behaves just like a missing one, since allow starts new keys at the burst, so
// forgetting it changes no answer. The caller holds the mutex.
void RateLimiter::forgetFullBuckets(int64_t nowMs) {
  callsSincePrune_ = 0;
  std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second, nowMs) >= limit_.burst; });
}

}  // namespace services
