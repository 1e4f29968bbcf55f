#pragma once
// Hides the active objects of a slot list while an object bearing
// `tagDoObjeto` is present, and brings back the last one it hid once that
// object is gone. It acts only when the tagged object appears or goes.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

struct ObjectSlot {
  engine::Handle<engine::GameObject> objeto;
};

class SlotBasedDeactivator : public engine::Behaviour {
 public:
  explicit SlotBasedDeactivator(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<ObjectSlot> objetosSlots;
  // The object hidden last (internal).
  engine::Handle<engine::GameObject> ultimoObjetoDesativado;
  std::string tagDoObjeto;
  // The tagged object was present at the last check (internal).
  bool estavaAtivo = false;

 protected:
  void Update() override;

 private:
  void hideSlots();
  void bringBack();
};

}  // namespace Ridcore
