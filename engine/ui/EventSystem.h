#pragma once
// Turns the World's pointers (touches and the mouse's left button) into UI
// events, once per frame in onUIEvents.
//
// Create it once at start-up with world.system<EventSystem>(); that also
// brings up the input system and the canvas updater.
//
// Per pointer: the press raycasts the canvases (topmost graphic in drawing
// order whose raycastTarget is set, inside any clipping ancestor) and sends
// pointer down to the first handler at or above the hit object; that object
// (or, with no down handler, the click handler there) becomes the pressed
// object, and the first drag handler above the hit becomes the drag target.
// Movement past `dragThreshold` begins the drag; drag and up then go to the
// objects the press found, even after the pointer left them. A drag that
// begins on a different object than the pressed one cancels the press (it
// gets pointer up and no click). Up is followed by a click only when the
// pointer is released over the pressed object's click handler, then by end
// drag. Each pointer is independent: two fingers press two controls at
// once, each event carrying its own pointer id. A touch that presses any UI
// element is marked over UI in Input (it then never drives "Mouse X/Y").

#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class CanvasUpdater;
class GameObject;
class Graphic;
class Input;
class World;

struct EventSystemSettings {
  float dragThreshold = 10;  // pixels from the press before a drag begins
};

class EventSystem : public WorldSystem {
 public:
  explicit EventSystem(World& world);
  void onUIEvents() override;

  void setSettings(const EventSystemSettings& settings) { settings_ = settings; }
  const EventSystemSettings& settings() const { return settings_; }

  // The object of the topmost raycast target under the screen point, or null.
  GameObject* Raycast(Vec2 screenPoint) const;
  // Every raycast target under the point, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Moves the selection, sending deselect to the old and select to the new object.
  void SetSelectedGameObject(GameObject* object);

 private:
  void processMouse();
  void processTouches();
  void press(PointerEventData& data);
  void drag(PointerEventData& data);
  void release(PointerEventData& data);

  World& world_;
  Input& input_;
  CanvasUpdater& canvases_;
  EventSystemSettings settings_;
  PointerEventData mouse_;
  bool mousePressed_ = false;
  std::map<int, PointerEventData> touches_;
  Handle<GameObject> selected_;
};

}  // namespace engine
