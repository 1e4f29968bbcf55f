/*
 * Owns one banner view and reloads it when the consent answer differs from the one it was
 * requested under. LoadBannerAd records that answer and Update compares it every frame.
 */
#include "game/shell/Banner.h"

#include "engine/core/World.h"
#include "game/shell/AdsStart.h"

namespace Ridcore {

namespace {

engine::AdPosition CheckedPosition(engine::World& world, int position) {
  // Keeps the cast below within the known positions; 7, for example, logs a warning and becomes
  // Top.
  if (position < 0 || position > 6) {
    world.log().warning("Banner position " + std::to_string(position) + " is not 0 to 6; the banner goes on top");
    return engine::AdPosition::Top;
  }
  return static_cast<engine::AdPosition>(position);
}

}  // namespace

void Banner::Start() {
  StartAdsPlatform(world());
  if (!bannerView) LoadBannerAd();
}

void Banner::LoadBannerAd() {
  if (bannerView) {
    world().log().info("Destroying banner ad");
    // Released first, because the assignment below would build the new view while the old one
    // still existed.
    bannerView.reset();
  }
  bannerView = std::make_unique<engine::BannerView>(world(), bannerId, engine::AdSize::Banner(),
                                                    CheckedPosition(world(), bannerPosition));
  world().log().info("Loading Banner Ad");
  const engine::AdRequest request = ConsentedAdRequest(world());
  // Without this record Update would see a difference and reload every frame.
  loadedNonPersonalized_ = request.nonPersonalized;
  bannerView->LoadAd(request);
}

void Banner::Update() {
  // A changed consent answer must not keep showing an ad chosen under the old one.
  if (bannerView && ConsentedAdRequest(world()).nonPersonalized != loadedNonPersonalized_) LoadBannerAd();
}

void Banner::OnDestroy() { bannerView.reset(); }

}  // namespace Ridcore
