#pragma once
// A full-screen ad the player chooses to watch: once it has run the
// platform's reward delay, `onReward` gets the reward (once). Closing it
// earlier forfeits the reward.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/FullScreenAd.h"

namespace engine {

class RewardedAd : public FullScreenAd {
 public:
  using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

  static void Load(World& world, const std::string& adUnitId, const AdRequest& request, LoadDone onDone) {
    loadAs<RewardedAd>(world, AdFormat::Rewarded, adUnitId, request, std::move(onDone));
  }
  void Show(std::function<void(Reward)> onReward) { present(std::move(onReward)); }

 private:
  friend class FullScreenAd;
  RewardedAd(Ads& ads, std::string adUnitId, ResponseInfo response)
      : FullScreenAd(ads, AdFormat::Rewarded, std::move(adUnitId), std::move(response)) {}
};

}  // namespace engine
