#pragma once
// Where the ads sit in the scenes. The menu carries the banner (top right,
// clear of the garage's controls), the consent form's flow, and the
// interstitial and rewarded components, which load once per run; its menu
// panel has a button for each full-screen ad. The riding scene carries a
// second interstitial component (it shows the ad the menu loaded) and the
// two fall counters.

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace Ridcore {

class Interstial;
class Rewarded;

namespace AdsContent {

struct MenuAds {
  Interstial& interstitial;
  Rewarded& rewarded;
};

MenuAds AddToMenu(engine::World& world);
// The menu panel's "Ver anúncio" and "Assistir vídeo" buttons, from `top`
// (distance from the panel's top edge) downwards.
void AddMenuPanelButtons(engine::World& world, engine::Transform& panel, float top, const MenuAds& ads);
void AddToRidingScene(engine::World& world);

}  // namespace AdsContent
}  // namespace Ridcore
