/*
 * Loads and shows a rewarded ad held in one slot per World, shared by the components of this kind.
 * ShowRewardedAd returns false when no ad can be shown, and also after a consent change, when it
 * only starts a new load.
 */
#include "game/shell/Rewarded.h"

#include <charconv>
#include <string>

#include "engine/core/World.h"
#include "game/shell/AdsStart.h"

namespace Ridcore {

namespace {

// The shortest text that reads back as the same number ("10", "2.5").
std::string Shortest(double value) {
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so 32 are enough. No terminator is
  // written, so result.ptr marks the end.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

const FullScreenAdLogLines kLines{"Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : ",
                                  "Rewarded ad loaded with response : "};

}  // namespace

FullScreenAdSlot<engine::RewardedAd>& Rewarded::Slot(engine::World& world) {
  return world.statics<FullScreenAdSlot<engine::RewardedAd>>();
}

void Rewarded::Start() {
  StartFullScreenComponent(world(), Slot(world()), [this] { LoadRewardedAd(); });
}

void Rewarded::LoadRewardedAd() {
  engine::Handle<Rewarded> loader(this);
  // The closing nullptr stands where the interstitial passes its reload callback.
  LoadIntoSlot(
      world(), Slot(world()), _adUnitId, loader, kLines,
      [loader](const engine::AdError& error) {
        if (Rewarded* component = loader.get()) component->OnAdFailedToLoad.Invoke(error);
      },
      nullptr);
}

bool Rewarded::ShowRewardedAd() {
  auto& slot = Slot(world());
  if (ConsentChangedSince(world(), slot)) {
    world().log().info("The consent answer changed; the rewarded ad loads again.");
    LoadRewardedAd();
    return false;
  }
  if (!slot.ad || !slot.ad->CanShowAd()) return false;
  // The callback holds the World and not `this`, so a reward can be logged after the component is
  // gone.
  engine::World* w = &world();
  slot.ad->Show([w](engine::Reward reward) {
    w->log().info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + Shortest(reward.amount) + ".");
  });
  return true;
}

}  // namespace Ridcore
