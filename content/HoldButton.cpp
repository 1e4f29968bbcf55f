/*
 * Assembles a hold button on one object: a rectangle, an image and the press handler, which is
 * returned so the caller can reach the object and tag it.
 */
#include "content/HoldButton.h"

#include "content/look/ControlIcons.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/moto/MobileButtonHandler.h"

namespace Ridcore {

MobileButtonHandler& MakeHoldButton(engine::World& world, const char* name, engine::Transform& canvas,
                                    const HoldButtonLayout& layout, int32_t direction, engine::KeyCode key) {
  engine::RectTransform& rect = engine::RectTransform::Create(world, name, &canvas);
  rect.setAnchors(layout.corner, layout.corner);
  // With pivot and anchor on the same corner, the offset is the gap between the canvas's corner
  // and the button's own, whatever the button's size.
  rect.setPivot(layout.corner);
  rect.setSizeDelta(layout.size);
  rect.setAnchoredPosition(layout.offset);
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.setSprite(ControlIcons::Of(world, ControlIcons::ForKey(key)));
  image.setColor({1, 1, 1, 1});
  auto& button = rect.gameObject().AddComponent<MobileButtonHandler>();
  button.direction = direction;
  button.buttonPress = key;
  return button;
}

}  // namespace Ridcore
