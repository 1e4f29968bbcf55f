#pragma once
// The rewarded ad: the first component of this kind to start in a run loads
// one, kept across scene loads and shown by any component. Nothing reloads
// it after it was shown; a scene control can load another.
//
// Its events are raised on the component that loaded it (dropped once that
// component is gone). An ad requested under an earlier consent answer is
// dropped and loaded again.

#include <string>

#include "engine/ads/RewardedAd.h"
#include "engine/core/Behaviour.h"
#include "game/shell/FullScreenAdEvents.h"
#include "game/shell/FullScreenAdSlot.h"

namespace Ridcore {

class Rewarded : public engine::Behaviour, public FullScreenAdEvents {
 public:
  explicit Rewarded(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  std::string _adUnitId = "ridcore-rewarded";
  // Never raised (kept for the scenes that wire it).
  engine::UiEvent<> select;
  engine::UiEvent<engine::AdError> OnAdFailedToLoad;

  // ---- Scene controls ----
  void LoadRewardedAd();
  // Shows the stored ad when it can be shown; true when it was shown.
  bool ShowRewardedAd();
  void ShowRewardedAdVoid() { ShowRewardedAd(); }

  static FullScreenAdSlot<engine::RewardedAd>& Slot(engine::World& world);

 protected:
  void Start() override;
};

}  // namespace Ridcore
