#pragma once
// Two workshop buttons: one shows every object of a list, the other hides them.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class AtivarDesativarCoisaOficina : public engine::Behaviour {
 public:
  explicit AtivarDesativarCoisaOficina(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> activateButton;
  engine::Handle<engine::Button> deactivateButton;
  std::vector<engine::Handle<engine::GameObject>> objectsToToggle;

  void ActivateObjects();
  void DeactivateObjects();

 protected:
  void Start() override;

 private:
  void setAll(bool shown);
};

}  // namespace Ridcore
