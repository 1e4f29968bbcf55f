/*
 * Turns mouse and touch state into press, drag and release steps and sends the matching UI events.
 * Each pointer has its own PointerEventData, which press fills with the pressed object and the
 * drag target, and which drag and release then use. The mouse keeps one such record for its
 * lifetime, while touches get one per finger id, dropped when the touch ends. Targets come from
 * Raycast, which reads the canvas updater's draw list, so layout has to run before the events are
 * processed.
 */
#include "engine/ui/EventSystem.h"

#include <set>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem::EventSystem(World& world)
    : world_(world), input_(world.system<Input>()), canvases_(world.system<CanvasUpdater>()) {
  mouse_.pointerId = PointerEventData::kMousePointerId;
}

void EventSystem::onUIEvents() {
  processMouse();
  processTouches();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<Graphic*> hits;
  // The list runs back to front, so walking it in reverse puts the topmost hit first.
  const auto drawn = canvases_.GraphicsInDrawOrder();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    if (!it->graphic->raycastTarget()) continue;
    if (it->clipped && !it->clip.Contains(screenPoint)) continue;
    if (it->graphic->Raycast(screenPoint)) hits.push_back(it->graphic);
  }
  return hits;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
  const auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selected_.get() == object) return;
  GameObject* previous = selected_.get();
  // Stored before the handlers run, so OnDeselect and OnSelect already see the new selection in
  // currentSelectedGameObject.
  selected_.reset(object);
  ExecuteEvents::Execute<IDeselectHandler>(previous, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvents::Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

// Press, drag and release are checked in that order, so a button that goes down and up within one
// frame still gives a full click. A button up without a press seen here is ignored.
void EventSystem::processMouse() {
  const Vec2 position = input_.mousePosition();
  mouse_.delta = position - mouse_.position;
  mouse_.position = position;
  if (input_.GetMouseButtonDown(0)) {
    mouse_.pressPosition = position;
    press(mouse_);
    mousePressed_ = true;
  }
  if (mousePressed_) drag(mouse_);
  if (mousePressed_ && input_.GetMouseButtonUp(0)) {
    release(mouse_);
    mousePressed_ = false;
  }
}

void EventSystem::processTouches() {
  std::set<int> present;
  for (int i = 0; i < input_.touchCount(); ++i) {
    const Touch& t = input_.GetTouch(i);
    present.insert(t.fingerId);
    auto it = touches_.find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      if (it != touches_.end()) release(it->second);  // a lost end: finish the old press first
      PointerEventData fresh;
      fresh.pointerId = t.fingerId;
      fresh.position = fresh.pressPosition = t.position;
      it = touches_.insert_or_assign(t.fingerId, fresh).first;
      press(it->second);
      continue;
    }
    if (it == touches_.end()) continue;  // began before this system existed
    PointerEventData& data = it->second;
    data.delta = t.position - data.position;
    data.position = t.position;
    // The last movement is delivered before the release, so a touch that ends at a new position
    // still drags there first.
    drag(data);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      release(data);
      touches_.erase(it);
    }
  }
  // Pointers whose touch vanished without an end are released where they were.
  for (auto it = touches_.begin(); it != touches_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    release(it->second);
    it = touches_.erase(it);
  }
}

void EventSystem::press(PointerEventData& data) {
  // Clearing delta keeps the movement that led up to the press from counting as a drag in the same
  // frame.
  data.delta = {0, 0};
  data.dragging = false;
  data.eligibleForClick = true;
  // Reset before any handler runs, so OnInitializePotentialDrag can clear it to let the drag begin
  // on the first movement.
  data.useDragThreshold = true;

  GameObject* hit = Raycast(data.position);
  if (hit && data.pointerId != PointerEventData::kMousePointerId) input_.markTouchOverUI(data.pointerId);

  // Selection moves before pointer down is sent, so down handlers see the new selection.
  SetSelectedGameObject(ExecuteEvents::FindHandler<ISelectHandler>(hit));

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object with only a click handler still becomes the pressed object, which release needs in
  // order to send the click.
  if (!pressed) pressed = ExecuteEvents::FindHandler<IPointerClickHandler>(hit);
  data.pointerPress.reset(pressed);

  GameObject* dragTarget = ExecuteEvents::FindHandler<IDragHandler>(hit);
  data.pointerDrag.reset(dragTarget);
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      dragTarget, "OnInitializePotentialDrag",
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::drag(PointerEventData& data) {
  GameObject* target = data.pointerDrag.get();
  const bool moving = data.delta != Vec2(0, 0);
  if (!target || !moving) return;
  if (!data.dragging) {
    // Measured from the press position and not per frame, so slow movement adds up. With the
    // default of 10, moving by (6, 8) is a distance of 10 and begins the drag, while (5, 5) is
    // about 7.1 and does not.
    const bool pastThreshold = glm::length(data.position - data.pressPosition) >= settings_.dragThreshold;
    if (data.useDragThreshold && !pastThreshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(target, "OnBeginDrag",
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Set after OnBeginDrag, so that handler still sees dragging as false. OnDrag follows in the
    // same call.
    data.dragging = true;
    // Dragging a panel by a button inside it ends the button's press here. When the pressed object
    // is itself the drag target, the press stays and can still end in a click after the drag.
    if (GameObject* pressed = data.pointerPress.get(); pressed != target) {
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                                [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress.reset();
    }
  }
  ExecuteEvents::Execute<IDragHandler>(target, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::release(PointerEventData& data) {
  GameObject* pressed = data.pointerPress.get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The raycast runs after pointer up, so an object that its own up handler hides is no longer
  // found and gets no click.
  GameObject* clickTarget = ExecuteEvents::FindHandler<IPointerClickHandler>(Raycast(data.position));
  // The click handler found must be on the pressed object itself. If a child's down handler took
  // the press, a click handler on its parent is not called.
  if (pressed && pressed == clickTarget && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, "OnPointerClick",
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), "OnEndDrag",
                                            [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // The mouse record is reused for the next press, so nothing from this one may remain in it.
  data.pointerPress.reset();
  data.pointerDrag.reset();
  data.dragging = false;
  data.eligibleForClick = false;
}

}  // namespace engine
