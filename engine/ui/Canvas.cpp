/*
 * Keeps a list of enabled canvases per World and sizes the root ones to the screen. OnEnable and
 * OnDisable maintain the list, RootCanvases filters and sorts it, and FitToScreen gives a root its
 * size, scale and position. scaleFactor and FitToScreen ask the same scaler, so they agree for the
 * same screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Enabled canvases of one World, in the order they were enabled.
struct CanvasList {
  std::vector<Canvas*> canvases;
};

}  // namespace

Canvas::Canvas(GameObject& owner) : Behaviour(owner), rectTransform_(RectTransform::Require(owner)) {}

Screen Canvas::screen() const {
  const Input* input = world().findSystem<Input>();
  return input ? input->screen() : Screen();
}

float Canvas::scaleFactor() const { return scaler_.scaleFor(screen().width(), screen().height()); }

// The search starts at the parent, so a canvas does not find itself.
bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::FitToScreen(const Screen& screen) {
  if (!isRootCanvas() || !rectTransform_.alive()) return;
  const float scale = scaler_.scaleFor(screen.width(), screen.height());
  const Vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  // For example, a 1920x1080 screen at scale 2 gives a size delta of 960x540 and the position
  // (960, 540).
  RectTransform& rt = *rectTransform_;
  rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.setPivot({0.5f, 0.5f});
  rt.setSizeDelta(size / scale);
  Transform& t = transform();
  t.setRotation(math::kIdentity);
  t.setLocalScale({scale, scale, 1});
  t.setPosition({size.x * 0.5f, size.y * 0.5f, 0});
}

void Canvas::OnEnable() {
  world().statics<CanvasList>().canvases.push_back(this);
  if (const Input* input = world().findSystem<Input>()) FitToScreen(input->screen());
}

void Canvas::OnDisable() { std::erase(world().statics<CanvasList>().canvases, this); }

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.statics<CanvasList>().canvases) {
    if (c->isRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    // Ids settle ties, so re-enabling a canvas, which moves it to the back of the list, leaves the
    // drawing order unchanged.
    return a->instanceId() < b->instanceId();
  });
  return roots;
}

}  // namespace engine
