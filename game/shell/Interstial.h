#pragma once
// The interstitial ad: the first component of this kind to start in a run
// loads one; every component shows that same ad, kept across scene loads.
// After it closes, or fails to show, a new one loads.
//
// The ad's events are raised on the component that loaded it (they are
// dropped once that component is gone); the reload after a close still
// happens, for the unit id it was loaded for. An ad requested under an
// earlier consent answer is dropped and loaded again.

#include <string>

#include "engine/ads/InterstitialAd.h"
#include "engine/core/Behaviour.h"
#include "game/shell/FullScreenAdEvents.h"
#include "game/shell/FullScreenAdSlot.h"

namespace Ridcore {

class Interstial : public engine::Behaviour, public FullScreenAdEvents {
 public:
  explicit Interstial(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  std::string _adUnitId = "ridcore-interstitial";

  // ---- Scene controls ----
  // Releases the stored ad and loads a new one.
  void LoadInterstitialAd();
  // Shows the stored ad when it can be shown; otherwise logs an error.
  void ShowInterstitialAd();

  // The World's stored interstitial and its once-per-run flag.
  static FullScreenAdSlot<engine::InterstitialAd>& Slot(engine::World& world);

 protected:
  void Start() override;

 private:
  static void Load(engine::World& world, const std::string& adUnitId, engine::Handle<Interstial> loader);
};

}  // namespace Ridcore
