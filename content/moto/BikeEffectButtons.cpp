/*
 * Places the three effect buttons and ties each to its effect in a different way: the sparks get a
 * hold handler to read, the siren gets a click listener, and the blink gets the button itself.
 * SparksButton later follows the first of these links back from the bike.
 */
#include "content/moto/BikeEffectButtons.h"

#include "content/hud/InnerLabel.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/moto/EmissionToggle.h"
#include "game/moto/FaiscaSystem.h"
#include "game/moto/MobileButtonHandler.h"
#include "game/moto/SireneController.h"

namespace Ridcore::BikeEffectButtons {

namespace {

// Three buttons in the strip x 630..1050, y 20..120 of the 1920 x 1080 canvas.
FrontDoorUi::Place Slot(int index) {
  constexpr float kWidth = 130, kGap = 15, kLeft = 630, kBottom = 20, kHeight = 100;
  // Slots step by 145 units: slot 0 is centred at 695, slot 1 at 840 and slot 2 at 985, whose
  // right edge is 1050. A fourth would leave the strip.
  const float centreX = kLeft + kWidth * 0.5f + static_cast<float>(index) * (kWidth + kGap);
  return {{0, 0}, {centreX, kBottom + kHeight * 0.5f}, {kWidth, kHeight}};
}

engine::Button& EffectButton(engine::World& world, const char* name, engine::Transform& canvas, int slot,
                             const char* caption) {
  engine::Button& button = FrontDoorUi::MakeButton(world, name, canvas, Slot(slot), caption);
  SetInnerFontSize(button, 30);
  return button;
}

}  // namespace

void Build(engine::World& world, engine::Transform& canvas, const Targets& targets) {
  // Held, not clicked: the plate's hold handler is what the sparks read.
  engine::Button& sparks = EffectButton(world, kSparksButton, canvas, 0, "Faíscas");
  auto& hold = sparks.gameObject().AddComponent<MobileButtonHandler>();
  hold.direction = 1;
  targets.sparks.mb.reset(&hold);

  engine::Button& siren = EffectButton(world, kSirenButton, canvas, 1, "Sirene");
  // The capture binds to the siren itself, not to targets, which may be a temporary that is gone
  // before the first press.
  siren.onClick().AddListener(targets.siren, [&s = targets.siren] { s.StartStopSirene(); });

  engine::Button& blink = EffectButton(world, kBlinkButton, canvas, 2, "Pisca");
  targets.blink.toggleButton.reset(&blink);
}

const MobileButtonHandler* SparksButton(const engine::GameObject& bike) {
  // Yields null both when the bike has no spark component and when that component's handle is
  // empty, so callers must check.
  const auto* sparks = bike.GetComponentInChildren<FaiscaSystem>(true);
  return sparks ? sparks->mb.get() : nullptr;
}

}  // namespace Ridcore::BikeEffectButtons
