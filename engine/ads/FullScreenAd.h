#pragma once
// What interstitial and rewarded ads share: a loaded ad that can be shown
// once, its events, and its end.
//
// An ad can be shown while it is loaded, not yet shown, not destroyed and
// not older than the platform's ad lifetime. Showing it opens the overlay
// and raises opened, impression and paid; a tap on the ad raises clicked;
// closing it raises closed. A show that cannot happen raises failed.
// Events of an ad that was destroyed, or that nobody holds any more, are
// dropped.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"

namespace engine {

class Ads;
class World;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  bool CanShowAd() const;
  // Ends the ad: no more events, and its overlay closes if it is showing.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  const ResponseInfo& GetResponseInfo() const { return response_; }
  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }

  Event<AdValue> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<AdError> OnAdFullScreenContentFailed;

 protected:
  FullScreenAd(Ads& ads, AdFormat format, std::string adUnitId, ResponseInfo response);

  // Loads an ad of type T (constructed as T(ads, unit, response)) and hands
  // it, or the error, to `onDone`.
  template <class T>
  static void loadAs(World& world, AdFormat format, const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<T>, std::optional<AdError>)> onDone);

  // Shows the ad; a rewarded ad passes the callback that receives its reward.
  void present(std::function<void(Reward)> onReward);

 private:
  friend class AdOverlay;
  void raise(std::function<void(FullScreenAd&)> event);
  void overlayClicked();
  void overlayClosed();
  void overlayRewardDue(const Reward& reward);

  Ads& ads_;
  AdFormat format_;
  std::string adUnitId_;
  ResponseInfo response_;
  double loadedAt_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
  bool rewarded_ = false;
  std::function<void(Reward)> onReward_;
};

}  // namespace engine

#include "engine/ads/FullScreenAdLoad.h"
