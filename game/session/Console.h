#pragma once
// The chat panel: one line per chat message of any rider, in arrival order.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Ridcore {

class Console : public engine::Behaviour {
 public:
  explicit Console(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Adds a line ("name: text") to the panel.
  void MessageAppend(const std::string& line);

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace Ridcore
