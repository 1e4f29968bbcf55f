#pragma once
// A full-screen ad shown between moments of play. Its close button unlocks
// after the platform's close delay.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/FullScreenAd.h"

namespace engine {

class InterstitialAd : public FullScreenAd {
 public:
  using LoadDone = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;

  static void Load(World& world, const std::string& adUnitId, const AdRequest& request, LoadDone onDone) {
    loadAs<InterstitialAd>(world, AdFormat::Interstitial, adUnitId, request, std::move(onDone));
  }
  void Show() { present(nullptr); }

 private:
  friend class FullScreenAd;
  InterstitialAd(Ads& ads, std::string adUnitId, ResponseInfo response)
      : FullScreenAd(ads, AdFormat::Interstitial, std::move(adUnitId), std::move(response)) {}
};

}  // namespace engine
