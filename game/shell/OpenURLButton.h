#pragma once
// A one-time link button: a press opens `url`, stores 1 under
// "ButtonClicked_" + the object's name and removes the button for good (it
// is hidden first, so it never shows for another frame). On later creations
// a stored 1 removes the object at once (at its creation). The click
// handler is added at start, once the scene has set the fields; `button`
// defaults to the button on the same object. Objects with the same name
// share the key.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

namespace Ridcore {

class OpenURLButton : public engine::Behaviour {
 public:
  explicit OpenURLButton(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> button;
  std::string url;

  void ButtonClicked();

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::string key() const;
  void remove();

  engine::ListenerId listener_ = 0;
};

}  // namespace Ridcore
