#pragma once
// The graphics on/off buttons: the same behaviour as AtivarBotao.
#include "game/sceneutil/AtivarBotao.h"

namespace Ridcore {

class graficosoneoff : public AtivarBotao {
 public:
  explicit graficosoneoff(engine::GameObject& owner) : AtivarBotao(owner) {}
};

}  // namespace Ridcore
