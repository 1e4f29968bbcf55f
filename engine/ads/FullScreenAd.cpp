/*
 * A loaded ad becomes shown or destroyed, and neither flag is ever cleared. present checks that
 * state, claims the ad, hands it to the overlay and raises its events; the overlay's callbacks
 * raise theirs the same way. Events hold the ad weakly, so a pending one does not keep it alive.
 */
#include "engine/ads/FullScreenAd.h"

#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/Ads.h"

namespace engine {

FullScreenAd::FullScreenAd(Ads& ads, AdFormat format, std::string adUnitId, ResponseInfo response)
    : ads_(ads), format_(format), adUnitId_(std::move(adUnitId)), response_(std::move(response)), loadedAt_(ads.now()) {}

bool FullScreenAd::CanShowAd() const {
  // The age limit is exclusive: with a lifetime of 3600 seconds, an ad loaded at 100 can be shown
  // at 3699 but not at 3700.
  return !shown_ && !destroyed_ && ads_.now() - loadedAt_ < ads_.settings().adLifetimeSeconds;
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ads_.overlay().dismiss(*this);
}

void FullScreenAd::present(std::function<void(Reward)> onReward) {
  if (!CanShowAd()) {
    const char* why = destroyed_ ? "The ad was destroyed." : shown_ ? "The ad has already been shown." : "The ad expired.";
    raise([error = AdError{4, why}](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed(error); });
    return;
  }
  // This refusal comes before shown_ is set, so the ad is not used up and can be shown later.
  if (ads_.overlay().showingFullScreen()) {
    raise([](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed(AdError{5, "Another ad is being shown."}); });
    return;
  }
  shown_ = true;
  onReward_ = std::move(onReward);
  ads_.overlay().presentFullScreen(shared_from_this());
  raise([](FullScreenAd& ad) { ad.OnAdFullScreenContentOpened(); });
  raise([](FullScreenAd& ad) { ad.OnAdImpressionRecorded(); });
  raise([value = ads_.settings().valuePerImpression](FullScreenAd& ad) { ad.OnAdPaid(value); });
}

void FullScreenAd::raise(std::function<void(FullScreenAd&)> event) {
  ads_.deliver([weak = weak_from_this(), event = std::move(event)] {
    auto self = weak.lock();
    if (self && !self->destroyed_) event(*self);
  });
}

void FullScreenAd::overlayClicked() {
  raise([](FullScreenAd& ad) { ad.OnAdClicked(); });
}

void FullScreenAd::overlayClosed() {
  raise([](FullScreenAd& ad) { ad.OnAdFullScreenContentClosed(); });
}

void FullScreenAd::overlayRewardDue(const Reward& reward) {
  // The flag is set when the reward is raised, not when it arrives, so repeated reports pay once.
  // Interstitials pass a null callback and stop here.
  if (rewarded_ || !onReward_) return;
  rewarded_ = true;
  raise([onReward = onReward_, reward](FullScreenAd&) { onReward(reward); });
}

}  // namespace engine
