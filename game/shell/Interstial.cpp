/*
 * Keeps one interstitial per World in a static slot, so a component can show an ad that another
 * one loaded. Start and the scene control both end in Load, whose callback calls Load again with
 * the same arguments. Showing first compares the slot with the current consent answer.
 */
#include "game/shell/Interstial.h"

#include "engine/core/World.h"
#include "game/shell/AdsStart.h"

namespace Ridcore {

namespace {

const FullScreenAdLogLines kLines{"Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
                                  "Interstitial ad loaded with response : "};

}  // namespace

FullScreenAdSlot<engine::InterstitialAd>& Interstial::Slot(engine::World& world) {
  return world.statics<FullScreenAdSlot<engine::InterstitialAd>>();
}

void Interstial::Start() {
  StartFullScreenComponent(world(), Slot(world()), [this] { LoadInterstitialAd(); });
}

void Interstial::LoadInterstitialAd() { Load(world(), _adUnitId, engine::Handle<Interstial>(this)); }

// Static, with a callback that captures no `this`, so the reload never touches a destroyed
// component.
void Interstial::Load(engine::World& world, const std::string& adUnitId, engine::Handle<Interstial> loader) {
  // The reload after a close or a failed show keeps this load's unit id and
  // loader, whether or not the loader still lives.
  LoadIntoSlot(world, Slot(world), adUnitId, loader, kLines, nullptr,
               [&world, adUnitId, loader] { Load(world, adUnitId, loader); });
}

void Interstial::ShowInterstitialAd() {
  auto& slot = Slot(world());
  if (ConsentChangedSince(world(), slot)) {
    world().log().info("The consent answer changed; the interstitial ad loads again.");
    LoadInterstitialAd();
  }
  // Tested after the consent check, because the reload above releases the stored ad.
  if (slot.ad && slot.ad->CanShowAd()) {
    slot.ad->Show();
  } else {
    world().log().error("Interstitial ad is not ready yet.");
  }
}

}  // namespace Ridcore
