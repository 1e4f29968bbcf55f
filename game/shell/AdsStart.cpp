/*
 * Starts the ad platform and turns the stored consent answer into a request.
 */
#include "game/shell/AdsStart.h"

#include "engine/ads/Ads.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

void StartAdsPlatform(engine::World& world) {
  engine::Ads& ads = world.system<engine::Ads>();
  ads.SetRaiseEventsOnMainThread(true);
  ads.Initialize([&world] { world.log().info("ADS INITIALIZED!!!!!"); });
}

engine::AdRequest ConsentedAdRequest(engine::World& world) {
  engine::AdRequest request;
  // The default -1 is not 0, so a player who has not answered gets a non-personalised request.
  request.nonPersonalized = engine::Prefs(world).GetInt(PrefKeys::kConsent, -1) != 0;
  return request;
}

}  // namespace Ridcore
