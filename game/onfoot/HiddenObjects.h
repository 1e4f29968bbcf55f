#pragma once
// The objects a switch hid, so that it shows again exactly those: an object
// hidden already (by something else) is not taken, and showing skips the
// ones destroyed since.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class HiddenObjects {
 public:
  // Hides `object` when it is shown, and remembers it.
  void hide(engine::GameObject& object);
  // Shows every remembered object and forgets them.
  void showAll();
  bool empty() const { return hidden_.empty(); }

 private:
  std::vector<engine::Handle<engine::GameObject>> hidden_;
};

}  // namespace Ridcore
