#include "content/onfoot/GetOffButton.h"

#include "content/hud/InnerLabel.h"
#include "content/hud/RidingHud.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace Ridcore::GetOffButton {

namespace {

// Reference units of the 1920 x 1080 canvas, from its top-right corner:
// under the bike's camera button, left of the minimap. The lower right is
// taken by the bike's buttons while riding and the on-foot buttons while
// walking; this place is free in both modes.
constexpr engine::Vec2 kCentreFromTopRight{-500, -185};
constexpr engine::Vec2 kSize{240, 110};
constexpr int kFontSize = 32;

}  // namespace

engine::Button& Build(engine::World& world, engine::Transform& canvas) {
  engine::Button& button =
      FrontDoorUi::MakeButton(world, kButton, canvas, {{1, 1}, kCentreFromTopRight, kSize}, kCaption);
  SetInnerFontSize(button, kFontSize);
  return button;
}

engine::Button* Find(engine::World& world) {
  engine::GameObject* hud = world.Find(RidingHud::kCanvas);
  engine::Transform* button = hud ? hud->transform().Find(kButton) : nullptr;
  return button ? button->gameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace Ridcore::GetOffButton
