#pragma once
// Marks one line of the chat panel (the line template carries it with its
// text label); it has no behaviour of its own.

#include "engine/core/Component.h"

namespace Ridcore {

class TextBox : public engine::Component {
 public:
  explicit TextBox(engine::GameObject& owner) : engine::Component(owner) {}
};

}  // namespace Ridcore
