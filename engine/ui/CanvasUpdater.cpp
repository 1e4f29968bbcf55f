/*
 * Walks the tree under each root canvas, once to lay it out and once more to list its graphics for
 * drawing and raycasting. Layout changes the tree in two rounds, placing first and settling after.
 * GraphicsInDrawOrder only reads it, carrying the clip rectangle down from parent to child, and
 * CollectDrawCommands turns that list into commands. The results reflect the last Layout, so
 * changes made after it may not be placed yet.
 */
#include "engine/ui/CanvasUpdater.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IClipper.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool isLive(const Component& c) { return c.isActiveAndEnabled() && !c.isDestroying(); }

// Visits active objects depth first, parents before children.
template <class F>
void visitActive(GameObject& go, F&& visit) {
  if (!go.activeInHierarchy()) return;
  visit(go);
  const std::vector<Transform*> children = go.transform().children();  // visit may add children
  for (Transform* child : children) visitActive(child->gameObject(), visit);
}

template <class I, class F>
void forEachLive(GameObject& go, F&& call) {
  for (const auto& c : go.components()) {
    if (!isLive(*c)) continue;
    if (auto* element = dynamic_cast<I*>(c.get())) call(*element);
  }
}

// Runs a layout callback of every live layout element on the object, guarded.
template <class F>
void layoutElements(GameObject& go, const char* name, F&& call) {
  // Gathered before the first call, so a callback that adds a component does not disturb the loop
  // over go.components(); the new element is not called in this round.
  std::vector<Component*> elements;
  forEachLive<ILayoutElement>(go, [&](ILayoutElement& e) { elements.push_back(dynamic_cast<Component*>(&e)); });
  for (Component* c : elements) {
    c->world().invokeGuarded(*c, name, [&] { call(*dynamic_cast<ILayoutElement*>(c)); });
  }
}

struct ClipState {
  bool clipped = false;
  Rect clip;
};

// Parents are appended before their children, which gives the back-to-front order. The clip is
// passed by value, so a clipper narrows it for its own descendants and not for its siblings.
// Graphics on the clipper's own object are added before its rectangle applies and keep the
// inherited clip.
void collectGraphics(GameObject& go, ClipState clip, int sortingOrder,
                     std::vector<CanvasUpdater::DrawnGraphic>& out) {
  if (!go.activeInHierarchy()) return;
  if (go.GetComponent<RectTransform>()) {
    forEachLive<Graphic>(go, [&](Graphic& g) { out.push_back({&g, clip.clipped, clip.clip, sortingOrder}); });
  }
  forEachLive<IClipper>(go, [&](IClipper& clipper) {
    auto* owner = dynamic_cast<Component*>(&clipper);
    owner->world().invokeGuarded(*owner, "ClipRect", [&] {
      // If ClipRect throws, the assignments below are skipped and the inherited clip stays. Nested
      // clips from x 0 to 100 and from 50 to 150 leave 50 to 100.
      const Rect r = clipper.ClipRect();
      clip.clip = clip.clipped ? Rect::Intersection(clip.clip, r) : r;
      clip.clipped = true;
    });
  });
  for (Transform* child : go.transform().children()) collectGraphics(child->gameObject(), clip, sortingOrder, out);
}

}  // namespace

CanvasUpdater::CanvasUpdater(World& world) : world_(world), input_(world.system<Input>()) {}

void CanvasUpdater::Layout() {
  const auto canvases = Canvas::RootCanvases(world_);
  for (Canvas* canvas : canvases) {
    canvas->FitToScreen(input_.screen());
    visitActive(canvas->gameObject(), [](GameObject& go) {
      // The object's own rectangle is refreshed before its layout elements place the children, and
      // each child is refreshed when the walk reaches it.
      if (auto* rt = go.GetComponent<RectTransform>()) rt->refreshPlacement();
      layoutElements(go, "LayoutChildren", [](ILayoutElement& e) { e.LayoutChildren(); });
    });
  }
  // Settling waits until the children in all root canvases have been placed.
  for (Canvas* canvas : canvases) {
    visitActive(canvas->gameObject(), [](GameObject& go) {
      layoutElements(go, "LayoutSettled", [](ILayoutElement& e) { e.LayoutSettled(); });
    });
  }
}

std::vector<CanvasUpdater::DrawnGraphic> CanvasUpdater::GraphicsInDrawOrder() const {
  std::vector<DrawnGraphic> out;
  for (Canvas* canvas : Canvas::RootCanvases(world_)) {
    collectGraphics(canvas->gameObject(), {}, canvas->sortingOrder(), out);
  }
  return out;
}

std::vector<UiDrawCommand> CanvasUpdater::CollectDrawCommands() const {
  std::vector<UiDrawCommand> out;
  for (const DrawnGraphic& d : GraphicsInDrawOrder()) {
    UiDrawCommand base;
    const auto corners = d.graphic->rectTransform().worldCorners();
    for (size_t i = 0; i < corners.size(); ++i) base.corners[i] = Vec2(corners[i]);
    base.color = d.graphic->color();
    base.clipped = d.clipped;
    base.clip = d.clip;
    base.sortingOrder = d.sortingOrder;
    base.sourceId = d.graphic->instanceId();
    // The graphic decides what to append, starting from the shared fields in base.
    d.graphic->AddDrawCommands(base, out);
  }
  return out;
}

}  // namespace engine
