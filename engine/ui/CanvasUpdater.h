#pragma once
// Keeps the canvases of a World laid out and lists what they draw.
//
// Its layout pass runs before the event system handles pointers
// (onUIEvents) and again after Update (onAnimate): root canvases are fitted
// to the screen, every rect transform of an active object is brought up to
// date (parents first), layout elements place their children, and then
// settle (scroll views report position changes).

#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawCommand.h"

namespace engine {

class GameObject;
class Graphic;
class Input;
class World;

class CanvasUpdater : public WorldSystem {
 public:
  explicit CanvasUpdater(World& world);
  int order() const override { return SystemOrder::kCanvasLayout; }
  void onUIEvents() override { Layout(); }
  void onAnimate(float /*deltaTime*/) override { Layout(); }

  void Layout();

  struct DrawnGraphic {
    Graphic* graphic = nullptr;
    bool clipped = false;
    Rect clip;
    int sortingOrder = 0;
  };
  // Live graphics of every root canvas, back to front.
  std::vector<DrawnGraphic> GraphicsInDrawOrder() const;
  // What every canvas draws, back to front.
  std::vector<UiDrawCommand> CollectDrawCommands() const;

 private:
  World& world_;
  Input& input_;
};

}  // namespace engine
