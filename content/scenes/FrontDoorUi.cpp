#include "content/scenes/FrontDoorUi.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ridcore::FrontDoorUi {

namespace {

const engine::Vec4 kTextColour{1, 1, 1, 1};
const engine::Vec4 kFieldTextColour{0.05f, 0.05f, 0.05f, 1};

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

Place Fill() { return Place{{0.5f, 0.5f}, {0, 0}, {0, 0}}; }

engine::Canvas& MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                           engine::Transform* parent) {
  auto& canvas = engine::RectTransform::Create(world, name, parent).gameObject().AddComponent<engine::Canvas>();
  engine::CanvasScaler scaler;
  scaler.referenceResolution = {1920, 1080};
  scaler.matchWidthOrHeight = 0.5f;
  canvas.setScaler(scaler);
  canvas.setSortingOrder(sortingOrder);
  return canvas;
}

engine::RectTransform& Group(engine::World& world, const std::string& name, engine::Transform& parent,
                             const Place& place) {
  engine::RectTransform& rect = engine::RectTransform::Create(world, name, &parent);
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
  return rect.gameObject().AddComponent<engine::Button>();
}

engine::InputField& MakeInputField(engine::World& world, const std::string& name, engine::Transform& parent,
                                   const Place& place) {
  engine::RectTransform& rect = Panel(world, name, parent, place, kFieldColour);
  engine::Text& label = InnerLabel(world, rect.transform(), "", kFieldTextColour);
  label.setAlignment(engine::TextAnchor::MiddleLeft);
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  field.setTextComponent(&label);
  return field;
}

}  // namespace Ridcore::FrontDoorUi
