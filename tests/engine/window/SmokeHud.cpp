/*
 * Builds the UI half of the smoke test's World: a canvas with a panel and a text, and a component
 * that draws a draggable GUI window. The canvas part is set up once, while the window is submitted
 * again on each OnGUI call and feeds its own rectangle back in.
 */
#include "SmokeScene.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {

namespace {

// The shell's frame-rate window: kept where the GUI's dragging leaves it.
class FrameRateWindow : public Behaviour {
 public:
  using Behaviour::Behaviour;
  Rect rect{400, 20, 200, 80};

 protected:
  void OnGUI() override {
    Gui& gui = world().system<Gui>();
    // Window() returns the rectangle after dragging; without storing it the window would be
    // submitted at its old place next time.
    rect = gui.Window(
        7, rect,
        [&](int) {
          gui.Label({10, 30, 180, 30}, "60 fps");
          gui.DragWindow({0, 0, 200, 20});
        },
        "FPS");
  }
};

}  // namespace

void buildHud(World& world, Vec2 panelCentre, Vec2 panelSize) {
  Canvas& canvas = world.CreateGameObject("Hud").AddComponent<Canvas>();
  RectTransform& panel = RectTransform::Create(world, "Panel", &canvas.transform());
  // With both anchors in one corner, the size delta is the panel's full size.
  panel.setAnchors({0, 0}, {0, 0});
  panel.setSizeDelta(panelSize);
  panel.setAnchoredPosition(panelCentre);
  panel.gameObject().AddComponent<Image>().setColor({0.1f, 0.3f, 0.9f, 1});
  RectTransform& label = RectTransform::Create(world, "Label", &panel.transform());
  // Anchors on opposite corners with a zero size delta stretch the label over the whole panel.
  label.setAnchors({0, 0}, {1, 1});
  label.setSizeDelta({0, 0});
  Text& text = label.gameObject().AddComponent<Text>();
  text.setText("Olá, ação!");
  text.setFontSize(28);
  text.setAlignment(TextAnchor::MiddleCenter);
  text.setColor({1, 1, 1, 1});
}

// The reference points into the component, so it follows drags and is valid only while that
// component lives.
const Rect& addFrameRateWindow(World& world) {
  return world.CreateGameObject("Shell").AddComponent<FrameRateWindow>().rect;
}

}  // namespace engine::testing
