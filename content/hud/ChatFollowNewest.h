#pragma once
// Keeps the chat's scrolling area at its newest line: a frame after rows
// were added (once the layout has grown the content), it scrolls to the
// bottom. Lines are never removed, so without it new lines would fall out
// of sight below the older ones.

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class ScrollRect;
}

namespace Ridcore {

class ChatFollowNewest : public engine::Behaviour {
 public:
  explicit ChatFollowNewest(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::ScrollRect> scroll;

 protected:
  void LateUpdate() override;

 private:
  size_t rows_ = 0;
  bool pending_ = false;
};

}  // namespace Ridcore
