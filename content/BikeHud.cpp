/*
 * Builds the riding controls on one canvas that serves as parent for the stick's area, the three
 * hold buttons and the respawn button. Each hold button comes back from MakeHoldButton as its
 * handler, and its object is then tagged here.
 */
#include "content/BikeHud.h"

#include "content/scenes/FrontDoorUi.h"

#include "content/HoldButton.h"
#include "content/look/ControlIcons.h"
#include "content/rider/RespawnButton.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/moto/MobileButtonHandler.h"

namespace Ridcore::BikeHud {

void Build(engine::World& world) {
  engine::Transform& ct = FrontDoorUi::MakeCanvas(world, kCanvas).transform();

  engine::RectTransform& area = engine::RectTransform::Create(world, kJoystickArea, &ct);
  area.setAnchors({0, 0}, {0.4f, 0.6f});
  area.setSizeDelta({0, 0});
  area.setAnchoredPosition({0, 0});
  ControlIcons::DressStick(world, engine::FloatingJoystick::Create(world, area.transform(), 240));

  const engine::Vec2 bottomLeft{0, 0};
  const engine::Vec2 bottomRight{1, 0};
  MakeHoldButton(world, kLeftButton, ct, {bottomLeft, {40, 40}, {200, 200}}, -1, engine::KeyCode::LeftArrow)
      .gameObject()
      .setTag(Tags::kLeft);
  // The left button covers x from 40 to 240, so starting this one at 270 leaves a gap of 30 units.
  MakeHoldButton(world, kRightButton, ct, {bottomLeft, {270, 40}, {200, 200}}, 1, engine::KeyCode::RightArrow)
      .gameObject()
      .setTag(Tags::kRight);
  // Offsets run from the bottom-right corner, so x is negative: the button covers 470 to 270 units
  // in from the right edge.
  MakeHoldButton(world, kBrakeButton, ct, {bottomRight, {-270, 40}, {200, 200}}, -1, engine::KeyCode::DownArrow)
      .gameObject()
      .setTag(Tags::kBackward);
  RespawnButton::Build(world, ct);
}

}  // namespace Ridcore::BikeHud
