#pragma once
// The part-slot holder on a customisable model (a bike): for each named slot
// it shows one of the slot's alternative models and stores the shown index
// under "Activate_" + instanceID + "_Peca_" + slot name + "_Index". It
// restores the stored parts at its start, so every copy of the model whose
// holder has the same instanceID shows the same parts, in any scene.
//
// Only the copy this peer simulates restores them: another rider's bike
// keeps the parts its scene gave it, since the parts are not sent over the
// network. A stored index outside its slot (a list made shorter, a negative
// value) is warned about and brought into the list by floor modulo.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/garage/Peca.h"

namespace Ridcore {

class ActivateFirstObjectOnly : public engine::Behaviour {
 public:
  explicit ActivateFirstObjectOnly(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Names this holder in its keys; set in the scene.
  std::string instanceID;
  // The slots in order.
  std::vector<Peca> pecas;

  // Shows the next model of the first slot named `nomePeca` (after the last
  // the first) and stores every slot. No such slot, or an empty one: nothing
  // changes and nothing is stored.
  void AlterarObjeto(std::string_view nomePeca);

  // The first slot named `nome`, or null.
  const Peca* slot(std::string_view nome) const;
  static std::string Key(std::string_view instanceID, std::string_view nome);

 protected:
  void Start() override;

 private:
  void Show(Peca& peca);
  void Store();
};

}  // namespace Ridcore
