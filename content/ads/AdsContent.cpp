/*
 * Creates one object per scene to hold the ad components and wires the menu's two ad buttons to
 * them. AddToMenu returns references to the two full-screen ad components, and AddMenuPanelButtons
 * needs them, so it has to run second; the riding scene's object stands alone.
 */
#include "content/ads/AdsContent.h"

#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/shell/Banner.h"
#include "game/shell/GDPRScript.h"
#include "game/shell/Interstial.h"
#include "game/shell/LoadAd.h"
#include "game/shell/RagdollAd.h"
#include "game/shell/RespawnAd.h"
#include "game/shell/Rewarded.h"
#include "game/shell/StartGameTryLoadAd.h"

namespace Ridcore::AdsContent {

MenuAds AddToMenu(engine::World& world) {
  engine::GameObject& ads = world.CreateGameObject("Publicidade");
  ads.AddComponent<Banner>().bannerPosition = static_cast<int>(engine::AdPosition::TopRight);
  ads.AddComponent<GDPRScript>();
  ads.AddComponent<StartGameTryLoadAd>();
  return {ads.AddComponent<Interstial>(), ads.AddComponent<Rewarded>()};
}

void AddMenuPanelButtons(engine::World& world, engine::Transform& panel, float top, const MenuAds& ads) {
  engine::Button& show =
      FrontDoorUi::MakeButton(world, "VerAnuncio", panel, {{0.5f, 1}, {0, -top}, {560, 100}}, "Ver anúncio");
  // Both buttons are 100 tall and their offsets differ by 130, which leaves a gap of 30 between
  // them.
  engine::Button& watch =
      FrontDoorUi::MakeButton(world, "AssistirVideo", panel, {{0.5f, 1}, {0, -top - 130}, {560, 100}}, "Assistir vídeo");
  Interstial& interstitial = ads.interstitial;
  Rewarded& rewarded = ads.rewarded;
  // Each lambda captures the component itself rather than the MenuAds struct, so `ads` need not
  // outlive this call.
  show.onClick().AddListener(interstitial, [&interstitial] { interstitial.ShowInterstitialAd(); });
  watch.onClick().AddListener(rewarded, [&rewarded] { rewarded.ShowRewardedAdVoid(); });
}

void AddToRidingScene(engine::World& world) {
  engine::GameObject& ads = world.CreateGameObject("Publicidade");
  ads.AddComponent<Interstial>();
  ads.AddComponent<RespawnAd>();
  ads.AddComponent<RagdollAd>();
  ads.AddComponent<LoadAd>();
}

}  // namespace Ridcore::AdsContent
