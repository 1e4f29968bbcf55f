#pragma once
// Two optional buttons that hide the first active object bearing a tag and
// show the first object bearing it (inactive ones included).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <string>
#include "engine/ui/Button.h"

namespace Ridcore {

class DisableButtonOnClick : public engine::Behaviour {
 public:
  explicit DisableButtonOnClick(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::string targetButtonTag;
  engine::Handle<engine::Button> disableButton;
  engine::Handle<engine::Button> enableButton;

  void DisableTargetButton();
  void EnableTargetButton();

 protected:
  void Start() override;

 private:
  void setTagged(bool shown);
};

}  // namespace Ridcore
