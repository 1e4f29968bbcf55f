#pragma once
// The workshop's list of the held bike's fitted parts, one label per slot
// ("Escapamento: Esportivo"), kept up to date while it is shown.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace Ridcore {

class AcionarBotao;

class WorkshopSummary : public engine::Behaviour {
 public:
  explicit WorkshopSummary(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<AcionarBotao> booth;
  // In the holder's slot order.
  std::vector<engine::Handle<engine::Text>> lines;

 protected:
  void Update() override;
};

}  // namespace Ridcore
