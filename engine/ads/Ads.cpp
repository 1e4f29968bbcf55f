#include "engine/ads/Ads.h"

#include <exception>
#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/ConsentInformation.h"
#include "engine/core/World.h"

namespace engine {

std::string ResponseInfo::text() const {
  return "{ResponseId: " + responseId + ", Personalized: " + (nonPersonalized ? "false" : "true") + "}";
}

Ads::Ads(World& world)
    : world_(world), consent_(std::make_unique<ConsentInformation>(*this)), overlay_(std::make_unique<AdOverlay>(*this)) {}

Ads::~Ads() = default;

void Ads::Initialize(std::function<void()> onComplete) {
  if (initialized_) {
    after(settings_.latencySeconds, std::move(onComplete));
    return;
  }
  initializationWaiters_.push_back(std::move(onComplete));
  if (initializing_) return;
  initializing_ = true;
  after(settings_.latencySeconds, [this] {
    initialized_ = true;
    for (auto& waiter : std::exchange(initializationWaiters_, {})) deliver(std::move(waiter));
  });
}

void Ads::after(double seconds, std::function<void()> work, bool needsInitialization) {
  pending_.push_back({now() + seconds, needsInitialization, std::move(work)});
}

void Ads::deliver(std::function<void()> event) {
  if (!event) return;
  if (raiseOnMainThread_) {
    world_.mainThreadQueue()->post(std::move(event));
  } else {
    event();
  }
}

std::optional<AdError> Ads::decideLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
  requests_.push_back({format, adUnitId, request.nonPersonalized});
  if (adUnitId.empty()) return AdError{1, "Invalid ad unit id."};
  if (settings_.failNextLoads > 0) {
    --settings_.failNextLoads;
    return AdError{3, "No fill."};
  }
  if (settings_.fillRate < 1.0 && world_.random().value() >= settings_.fillRate) return AdError{3, "No fill."};
  return std::nullopt;
}

double Ads::now() const { return world_.time().realtimeSinceStartup(); }

void Ads::onFrameStart() {
  const double time = now();
  // Work may schedule more work; only what is due now runs this frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= time && (!it->needsInitialization || initialized_)) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    try {
      p.work();
    } catch (const std::exception& e) {
      world_.log().error(std::string("Ads callback failed: ") + e.what());
    }
  }
  overlay_->tick(time);
}

}  // namespace engine
