#pragma once
// A mirror-style switch: while `controllerObject` is active it hides
// `objectsToToggle` and locks this peer's own bike, found by tag; when the
// controller object goes inactive (or is destroyed) it undoes both. It also
// hides every object carrying one of `objectTags` as soon as one exists,
// and its button shows or hides all of those together (the first press
// shows them).
//
// Locking holds the bike's body and the bodies of its active children still
// and switches the game's own components on the bike object off (see
// ParkedBike); unlocking gives each its own earlier state back, and shows
// again only the objects this switch hid. Disabling the switch unlocks and
// shows them too.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/common/HoldStill.h"
#include "game/onfoot/HiddenObjects.h"
#include "game/onfoot/ParkedBike.h"

namespace Ridcore {

class ActivateDeactivateObjects : public engine::Behaviour {
 public:
  explicit ActivateDeactivateObjects(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings and state, in declaration order ----
  // The object whose own active flag is mirrored.
  engine::Handle<engine::GameObject> controllerObject;
  // Hidden while the controller object is active.
  std::vector<engine::Handle<engine::GameObject>> objectsToToggle;
  // Tags of objects hidden as soon as they exist.
  std::vector<std::string> objectTags;
  // Every object found by those tags, in order of discovery.
  std::vector<engine::Handle<engine::GameObject>> autoDetectedObjects;
  // Tags searched in order for the bike.
  std::vector<std::string> motoTags;
  // The bike found (the scene may preset it).
  engine::Handle<engine::GameObject> motoToLock;
  // Shows or hides all of `autoDetectedObjects` together.
  engine::Handle<engine::Button> toggleButton;

  // The button's click handler.
  void ToggleObjectsByTag();

  bool isControllerActive() const { return isControllerActive_; }
  bool areTagsActive() const { return areTagsActive_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool controllerActive() const;
  void applyControllerState();
  void findTaggedObjects();

  bool isControllerActive_ = false;
  bool areTagsActive_ = false;
  HiddenObjects hidden_;
  ParkedBike lock_{HoldStill::kLock, ParkedBike::Bodies::kWithChildren};
};

}  // namespace Ridcore
