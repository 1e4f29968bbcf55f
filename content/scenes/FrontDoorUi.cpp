/*
 * Builds interface elements in layers: Group places a rectangle, Panel adds an image to it, and
 * the controls add their component to a panel and hang their labels and marks below it. The image
 * on the control's own object is the one that catches presses; the graphics inside a control have
 * their raycast target switched off so that they don't take the press from it. A Place of zero
 * size means "fill the parent", and Group is where that is decided, so new elements should be
 * placed through Group or Panel.
 */
#include "content/scenes/FrontDoorUi.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Ridcore::FrontDoorUi {

namespace {

const engine::Vec4 kTextColour{1, 1, 1, 1};
const engine::Vec4 kFieldTextColour{0.05f, 0.05f, 0.05f, 1};

// Both anchors are the same point, so the size delta is the real size, and the middle pivot makes
// the offset that of the centre. In a parent 1080 high, anchor {0, 1}, offset {120, -70} and size
// {200, 90} span 20 to 220 from the left and 25 to 115 from the top.
void Apply(engine::RectTransform& rect, const Place& place) {
  rect.setAnchors(place.anchor, place.anchor);
  rect.setPivot({0.5f, 0.5f});
  rect.setSizeDelta(place.size);
  rect.setAnchoredPosition(place.offset);
}

engine::Text& InnerLabel(engine::World& world, engine::Transform& parent, const std::string& text,
                         const engine::Vec4& colour) {
  engine::RectTransform& rect = engine::RectTransform::Create(world, "Texto", &parent);
  rect.setAnchors({0, 0}, {1, 1});
  // The anchors stretch the label over its parent; -16 takes 8 off each side so that the text
  // keeps clear of the edges.
  rect.setSizeDelta({-16, 0});
  rect.setAnchoredPosition({0, 0});
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.setText(text);
  label.setFontSize(40);
  label.setAlignment(engine::TextAnchor::MiddleCenter);
  label.setColor(colour);
  label.setRaycastTarget(false);
  return label;
}

}  // namespace

// The zero size is a marker that Group turns into stretched anchors. Given straight to Apply, it
// would make an empty rectangle.
Place Fill() { return Place{{0.5f, 0.5f}, {0, 0}, {0, 0}}; }

engine::Canvas& MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent) {
  auto& canvas = engine::RectTransform::Create(world, name, parent).gameObject().AddComponent<engine::Canvas>();
  engine::CanvasScaler scaler;
  scaler.referenceResolution = {1920, 1080};
  // Halfway between scaling by width and by height, so neither alone sets the size on screens that
  // are not 16:9.
  scaler.matchWidthOrHeight = 0.5f;
  canvas.setScaler(scaler);
  canvas.setSortingOrder(sortingOrder);
  return canvas;
}

engine::RectTransform& Group(engine::World& world, const std::string& name, engine::Transform& parent,
                             const Place& place) {
  engine::RectTransform& rect = engine::RectTransform::Create(world, name, &parent);
  // Anchor and offset are ignored here. Both sizes must be exactly zero: a place with only one
  // zero goes to Apply and has no extent on that axis.
  if (place.size == engine::Vec2(0, 0)) {
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    rect.setAnchoredPosition({0, 0});
  } else {
    Apply(rect, place);
  }
  return rect;
}

engine::RectTransform& Panel(engine::World& world, const std::string& name, engine::Transform& parent,
                             const Place& place, const engine::Vec4& colour) {
  engine::RectTransform& rect = Group(world, name, parent, place);
  rect.gameObject().AddComponent<engine::Image>().setColor(colour);
  return rect;
}

engine::Text& Label(engine::World& world, const std::string& name, engine::Transform& parent, const Place& place,
                    const std::string& text, int fontSize) {
  engine::RectTransform& rect = Group(world, name, parent, place);
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.setText(text);
  label.setFontSize(fontSize);
  label.setAlignment(engine::TextAnchor::MiddleCenter);
  label.setColor(kTextColour);
  label.setRaycastTarget(false);
  return label;
}

engine::Button& MakeButton(engine::World& world, const std::string& name, engine::Transform& parent,
                           const Place& place, const std::string& caption) {
  engine::RectTransform& rect = Panel(world, name, parent, place, kButtonColour);
  InnerLabel(world, rect.transform(), caption, kTextColour);
  // Goes on the panel's object, beside the image, so the whole rectangle is the button and not
  // just the caption.
  return rect.gameObject().AddComponent<engine::Button>();
}

engine::Slider& MakeSlider(engine::World& world, const std::string& name, engine::Transform& parent,
                           const Place& place, float minValue, float maxValue) {
  engine::RectTransform& track = Panel(world, name, parent, place, kTrackColour);
  engine::RectTransform& fill = engine::RectTransform::Create(world, "Preenchimento", &track.transform());
  // Leaves no size beyond the anchors, so the fill is exactly as long as they make it.
  fill.setSizeDelta({0, 0});
  auto& fillImage = fill.gameObject().AddComponent<engine::Image>();
  fillImage.setColor(kButtonColour);
  fillImage.setRaycastTarget(false);
  engine::RectTransform& handle = engine::RectTransform::Create(world, "Puxador", &track.transform());
  // Taken from the track's height alone, so a longer track keeps the same handle: a height of 50
  // gives 30 by 20.
  handle.setSizeDelta({place.size.y * 0.6f, place.size.y * 0.4f});
  auto& handleImage = handle.gameObject().AddComponent<engine::Image>();
  handleImage.setColor(kTextColour);
  handleImage.setRaycastTarget(false);
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  slider.setMinValue(minValue);
  slider.setMaxValue(maxValue);
  slider.setFillRect(&fill);
  slider.setHandleRect(&handle);
  return slider;
}

engine::Toggle& MakeToggle(engine::World& world, const std::string& name, engine::Transform& parent,
                           const Place& place, const std::string& caption) {
  engine::RectTransform& rect = Panel(world, name, parent, place, kTrackColour);
  const float box = place.size.y * 0.7f;
  engine::RectTransform& frame =
      Panel(world, "Caixa", rect.transform(), {{0, 0.5f}, {box * 0.5f + 12, 0}, {box, box}}, kFieldColour);
  // Panel has just added the image, so the pointer can't be null.
  frame.gameObject().GetComponent<engine::Image>()->setRaycastTarget(false);
  engine::RectTransform& check =
      Panel(world, "Marca", frame.transform(), {{0.5f, 0.5f}, {0, 0}, {box * 0.6f, box * 0.6f}}, kButtonColour);
  check.gameObject().GetComponent<engine::Image>()->setRaycastTarget(false);
  engine::Text& label = InnerLabel(world, rect.transform(), caption, kTextColour);
  auto& labelRect = *label.gameObject().GetComponent<engine::RectTransform>();
  // Narrowing by box + 36 and shifting by half of that moves only the left edge. With a box of 56
  // the label starts at 92, which is 24 past the box, and still ends at the parent's right edge.
  labelRect.setSizeDelta({-(box + 36), 0});
  labelRect.setAnchoredPosition({(box + 36) * 0.5f, 0});
  label.setAlignment(engine::TextAnchor::MiddleLeft);
  label.setFontSize(34);
  auto& toggle = rect.gameObject().AddComponent<engine::Toggle>();
  toggle.setGraphic(check.gameObject().GetComponent<engine::Image>());
  return toggle;
}

engine::InputField& MakeInputField(engine::World& world, const std::string& name, engine::Transform& parent,
                                   const Place& place) {
  engine::RectTransform& rect = Panel(world, name, parent, place, kFieldColour);
  // Starts empty and uses the dark colour, because white text would vanish on the white field.
  engine::Text& label = InnerLabel(world, rect.transform(), "", kFieldTextColour);
  label.setAlignment(engine::TextAnchor::MiddleLeft);
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  field.setTextComponent(&label);
  return field;
}

}  // namespace Ridcore::FrontDoorUi
