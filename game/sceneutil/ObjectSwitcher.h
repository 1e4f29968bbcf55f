#pragma once
// Cycles one shown object through a list of slots with a button, hiding and
// showing a camera around each switch. One frame after it starts, the
// objects bearing its tags fill the slots from the first; every slot is
// hidden and the current one shown. An out-of-range current index starts
// at 0, with a warning.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include <vector>
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class ObjectSwitcher : public engine::Behaviour {
 public:
  explicit ObjectSwitcher(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::Handle<engine::GameObject>> objectsToSwitch;
  std::vector<std::string> tagsToSwitch;
  engine::Handle<engine::Button> switchButton;
  engine::Handle<engine::Button> deactivateButton;
  engine::Handle<engine::Camera> cameraToActivate;
  int currentIndex = 0;

  void SwitchObject();
  void DeactivateCamera();

 protected:
  void Start() override;

 private:
  engine::Routine InitializeObjects();
  void setCameraShown(bool shown);
};

}  // namespace Ridcore
