#pragma once
// Shows each dependent object while at least one of its principal objects
// is active (its own flag) and hides it when none is. A dependent may stand
// in several pairs.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

struct SlotPair {
  engine::Handle<engine::GameObject> objetoPrincipal;
  engine::Handle<engine::GameObject> objetoDependente;
};

class SkinAtivacao : public engine::Behaviour {
 public:
  explicit SkinAtivacao(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<SlotPair> paresDeObjetos;

 protected:
  void Update() override;

 private:
  struct Resolved {
    engine::GameObject* dependent;
    bool principalActive;
  };
  std::vector<Resolved> resolved_;  // this frame's live pairs, kept to reuse its storage
};

}  // namespace Ridcore
