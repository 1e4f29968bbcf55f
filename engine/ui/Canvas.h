#pragma once
// A screen-space overlay canvas: the root of a UI tree drawn over the scene.
//
// A root canvas (one with no canvas above it) covers the screen: its
// rectangle is the screen size divided by the scale, centred on the screen,
// and its Transform carries the scale, so every rectangle below it has its
// world position in screen pixels. Canvases draw in ascending sortingOrder
// (equal orders in creation order); within a canvas, parents draw before
// children and siblings in order, later ones on top. A nested canvas draws
// as part of its root canvas.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  explicit Canvas(GameObject& owner);

  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  const CanvasScaler& scaler() const { return scaler_; }
  void setScaler(const CanvasScaler& scaler) { scaler_ = scaler; }
  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;

  bool isRootCanvas() const;
  RectTransform& rectTransform() const { return *rectTransform_; }
  // Fits a root canvas to the screen (the canvas updater does this every pass).
  void FitToScreen(const Screen& screen);

  // Enabled root canvases of the World in drawing order.
  static std::vector<Canvas*> RootCanvases(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Screen screen() const;

  Handle<RectTransform> rectTransform_;
  int sortingOrder_ = 0;
  CanvasScaler scaler_;
};

}  // namespace engine
