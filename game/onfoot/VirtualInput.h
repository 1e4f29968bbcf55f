#pragma once
// The registry between the on-screen controls and the code that reads input:
// sticks (VirtualAnalog) and buttons (VirtualButton) enter themselves by input
// name, and readers ask by name the way they would ask a keyboard input
// manager. It lives once per World (world.statics), so every call takes the
// World. Entries are weak: a control that died reads as no control. Unknown
// names read 0 or false.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace Ridcore {

class VirtualAnalog;
class VirtualButton;

class VirtualInput {
 public:
  // The per-World maps (name order).
  struct Registry {
    std::map<std::string, engine::Handle<VirtualAnalog>> analogs;
    std::map<std::string, engine::Handle<VirtualButton>> buttons;
  };

  // Enter a control under a name, replacing an earlier entry of that name.
  static void AddAxis(engine::World& world, const std::string& name, VirtualAnalog& analog);
  static void RemoveAxis(engine::World& world, const std::string& name);
  static void AddButton(engine::World& world, const std::string& name, VirtualButton& button);
  static void RemoveButton(engine::World& world, const std::string& name);

  // Smoothed (dead-zoned) axis of the stick entered under the name.
  static float GetAxis(engine::World& world, const std::string& name);
  // Sign of the stick axis (no dead zone), else 1 while a button of that name is held.
  static float GetAxisRaw(engine::World& world, const std::string& name);
  // A held button of that name, else a stick whose own button has that name and is pressed.
  static bool GetButton(engine::World& world, const std::string& name);
  // One-frame edges of the button entered under the name.
  static bool GetButtonDown(engine::World& world, const std::string& name);
  static bool GetButtonUp(engine::World& world, const std::string& name);
  // Buttons only.
  static bool GetKey(engine::World& world, const std::string& name);
  static bool GetKeyDown(engine::World& world, const std::string& name);
  static bool GetKeyUp(engine::World& world, const std::string& name);
  // The pointer ids (decimal) of the sticks being dragged, once per name they are entered under.
  static std::vector<std::string> GetActiveAnalogs(engine::World& world);

 private:
  static Registry& registry(engine::World& world);
  static VirtualAnalog* analog(engine::World& world, const std::string& name);
  static VirtualButton* button(engine::World& world, const std::string& name);
};

}  // namespace Ridcore
