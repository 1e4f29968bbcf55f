/*
 * Each load goes through Ads and settles in two later steps, one that decides the outcome and one
 * that raises the event. Both check a weak handle to a shared pointer cell first, so neither
 * touches a view that has been destructed. A generation counter makes a pending load give up once
 * a newer one has started.
 */
#include "engine/ads/BannerView.h"

#include <memory>
#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/Ads.h"
#include "engine/core/World.h"

namespace engine {

BannerView::BannerView(World& world, std::string adUnitId, AdSize size, AdPosition position)
    : ads_(world.system<Ads>()),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      self_(std::make_shared<BannerView*>(this)) {
  overlayId_ = ads_.overlay().addBanner(size_, position_);
}

BannerView::~BannerView() {
  *self_ = nullptr;
  Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  const int generation = ++loadGeneration_;
  std::weak_ptr<BannerView*> weak = self_;
  ads_.after(
      ads_.settings().latencySeconds,
      [this, weak, generation, request] {
        auto alive = weak.lock();
        // The cell must be tested first: destroyed_ and loadGeneration_ are read through `this`,
        // which dangles once the view is gone.
        if (!alive || !*alive || destroyed_ || generation != loadGeneration_) return;
        std::optional<AdError> error = ads_.decideLoad(AdFormat::Banner, adUnitId_, request);
        // A failed reload also clears the flag left by an earlier fill, so visible() turns false.
        loaded_ = !error;
        ads_.overlay().showBanner(overlayId_, loaded_);
        ads_.deliver([weak, error] {
          auto view = weak.lock();
          if (!view || !*view || (*view)->destroyed_) return;
          if (error) {
            (*view)->OnBannerAdLoadFailed(*error);
          } else {
            (*view)->OnBannerAdLoaded();
          }
        });
      },
      /*needsInitialization=*/true);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  ads_.overlay().removeBanner(overlayId_);
}

}  // namespace engine
