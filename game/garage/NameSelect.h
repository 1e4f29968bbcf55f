#pragma once
// The player-name form. At start the field shows the stored "playername"
// ("Guest" when absent); SaveName stores the typed text, untrimmed, when it
// is 2 to 32 UTF-16 code units long and hides `warning`, and otherwise
// shows `warning` and stores nothing.

#include <cstddef>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class InputField;
}

namespace Ridcore {

class NameSelect : public engine::Behaviour {
 public:
  explicit NameSelect(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::InputField> name;
  engine::Handle<engine::GameObject> warning;

  static constexpr std::size_t kMinUnits = 2;
  static constexpr std::size_t kMaxUnits = 32;
  static bool Accepts(std::string_view playerName);

  void SaveName();

 protected:
  void Start() override;
};

}  // namespace Ridcore
