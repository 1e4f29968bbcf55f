/*
 * Lays out the on-foot touch controls on their own canvas and finds them again by input name. Each
 * control is a translucent plate that takes the touches and carries the virtual stick or button
 * component; the knob and captions on top let touches through. The lookups read the input names
 * stored in those components, so the layout and the lookups share one set of names.
 */
#include "content/onfoot/OnFootHud.h"

#include <string>
#include <utility>

#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/onfoot/VirtualAnalog.h"
#include "game/onfoot/VirtualButton.h"

namespace Ridcore::OnFootHud {

using engine::Vec2;
using engine::Vec4;

namespace {

// Sizes and margins in canvas units; the button positions in Build are derived from them, so a
// change here moves the whole layout together.
constexpr float kStickSize = 300;
constexpr float kKnobSize = 130;
constexpr float kButtonSize = 150;
constexpr float kMargin = 50;
const Vec4 kPlate{1, 1, 1, 0.18f};
const Vec4 kKnob{1, 1, 1, 0.55f};
const Vec4 kPressed{0.93f, 0.55f, 0.12f, 0.85f};

// A stick whose background's pivot is its lower right corner (the layout the
// stick's mapping expects), placed by its lower left corner.
VirtualAnalog& Stick(engine::World& world, engine::Transform& canvas, const char* name, Vec2 corner,
                     Vec2 lowerLeft, const char* xAxis, const char* yAxis, const char* button) {
  engine::RectTransform& bg = engine::RectTransform::Create(world, name, &canvas);
  // Both anchors are the same point, so the size delta is the stick's real size and doesn't
  // stretch with the canvas.
  bg.setAnchors(corner, corner);
  bg.setPivot({1, 0});
  bg.setSizeDelta({kStickSize, kStickSize});
  // The position is that of the pivot, the lower right corner, hence one stick width to the right
  // of `lowerLeft`. The move stick's 50 becomes 350; the camera stick's -350 becomes -50, which
  // leaves the margin at the right edge.
  bg.setAnchoredPosition(lowerLeft + Vec2(kStickSize, 0));
  bg.gameObject().AddComponent<engine::Image>().setColor(kPlate);
  engine::RectTransform& knob = engine::RectTransform::Create(world, "Botao", &bg.transform());
  knob.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  knob.setSizeDelta({kKnobSize, kKnobSize});
  knob.setAnchoredPosition({0, 0});
  auto& image = knob.gameObject().AddComponent<engine::Image>();
  image.setColor(kKnob);
  // Touches on the knob must reach the plate below, where the VirtualAnalog sits.
  image.setRaycastTarget(false);
  auto& stick = bg.gameObject().AddComponent<VirtualAnalog>();
  stick.inputXAxis = xAxis;
  stick.inputYAxis = yAxis;
  stick.buttonName = button;
  stick.pressColor = kPressed;
  return stick;
}

void Button(engine::World& world, engine::Transform& canvas, const char* inputName, const char* caption,
            Vec2 centreFromRight) {
  engine::RectTransform& rect = engine::RectTransform::Create(world, std::string("Botao ") + inputName, &canvas);
  // Anchored to the canvas's lower right corner, so x positions are negative.
  rect.setAnchors({1, 0}, {1, 0});
  rect.setSizeDelta({kButtonSize, kButtonSize});
  rect.setAnchoredPosition(centreFromRight);
  rect.gameObject().AddComponent<engine::Image>().setColor(kPlate);
  auto& button = rect.gameObject().AddComponent<VirtualButton>();
  button.inputName = inputName;
  button.pressColor = kPressed;
  engine::Text& label =
      FrontDoorUi::Label(world, "Texto", rect.transform(), FrontDoorUi::Fill(), caption, 30);
  // The caption covers the whole plate and would otherwise take the button's touches.
  label.setRaycastTarget(false);
}

}  // namespace

void Build(engine::World& world) {
  engine::Transform& ct = FrontDoorUi::MakeCanvas(world, kCanvas).transform();
  Stick(world, ct, kMoveStick, {0, 0}, {kMargin, kMargin}, "Horizontal", "Vertical", "Sprint");
  Stick(world, ct, kCameraStick, {1, 0}, {-kMargin - kStickSize, kMargin}, "Analog X", "Analog Y", "");

  // Centre of the button column left of the camera stick: -50 - 300 - 40 - 75 = -465. `row` is the
  // same sum upwards, 465, for the buttons above the stick.
  const float column = -kMargin - kStickSize - 40 - kButtonSize / 2;
  const float row = kMargin + kStickSize + 40 + kButtonSize / 2;
  Button(world, ct, "Jump", "Pular", {column, kMargin + kButtonSize / 2});
  // Centres in the column are at y 125 and 305, a gap of 30 between the 150-unit plates. Fly sits
  // at 645, above the level of the Aim row.
  Button(world, ct, "Sprint", "Correr", {column, kMargin + kButtonSize * 1.5f + 30});
  Button(world, ct, "Fly", "Voar", {column, row + kButtonSize + 30});
  Button(world, ct, "Aim", "Mirar", {-kMargin - kButtonSize / 2, row});
  // One plate and a 30 gap left of Aim: x = -305, so it spans -380 to -230 and clears the column,
  // which ends at -390.
  Button(world, ct, "Aim Shoulder", "Ombro", {-kMargin - kButtonSize * 1.5f - 30, row});
}

const engine::RectTransform* FindForScript(engine::World& world, std::string_view scriptName) {
  constexpr std::pair<std::string_view, std::string_view> kScriptNames[] = {
      {"joystick", "Horizontal"}, {"jump", "Jump"}, {"sprint", "Sprint"},
      {"fly", "Fly"},             {"aim", "Aim"},   {"shoulder", "Aim Shoulder"},
  };
  // Translates the script's word to an input name and leaves the search to Find, so null means
  // either an unknown word or a control that was not found. "joystick" maps to one axis of the
  // move stick, which is enough to identify it.
  for (const auto& [script, input] : kScriptNames) {
    if (script == scriptName) return Find(world, input);
  }
  return nullptr;
}

const engine::RectTransform* Find(engine::World& world, std::string_view inputName) {
  engine::GameObject* canvas = world.Find(kCanvas);
  if (!canvas) return nullptr;
  // Sticks match by either axis, but their buttonName is not compared: "Sprint", which the move
  // stick also carries, therefore gives the Sprint button.
  for (auto* stick : canvas->GetComponentsInChildren<VirtualAnalog>()) {
    if (stick->inputXAxis == inputName || stick->inputYAxis == inputName) {
      return stick->gameObject().GetComponent<engine::RectTransform>();
    }
  }
  for (auto* button : canvas->GetComponentsInChildren<VirtualButton>()) {
    if (button->inputName == inputName) return button->gameObject().GetComponent<engine::RectTransform>();
  }
  return nullptr;
}

}  // namespace Ridcore::OnFootHud
