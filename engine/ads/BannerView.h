#pragma once
// A banner ad on the screen, owned by whoever made it: destroying the view
// (or letting it go) takes the banner off the screen.
//
//   BannerView banner(world, "unidade", AdSize::Banner(), AdPosition::Bottom);
//   banner.LoadAd(request);   // visible once the load fills

#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Event.h"

namespace engine {

class Ads;
class World;

class BannerView {
 public:
  BannerView(World& world, std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Loads a banner into the view; the last load's outcome wins.
  void LoadAd(const AdRequest& request);
  // Takes the banner off the screen; later loads do nothing.
  void Destroy();

  bool visible() const { return loaded_ && !destroyed_; }
  AdPosition position() const { return position_; }
  const std::string& adUnitId() const { return adUnitId_; }

  Event<> OnBannerAdLoaded;
  Event<AdError> OnBannerAdLoadFailed;

 private:
  Ads& ads_;
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  int overlayId_ = -1;
  int loadGeneration_ = 0;
  bool loaded_ = false;
  bool destroyed_ = false;
  // Cleared on destruction so a load that completes later finds no view.
  std::shared_ptr<BannerView*> self_;
};

}  // namespace engine
