#pragma once
// Shows each dependent object while at least one of its principal objects
// is active (its own flag) and hides it when none is. A dependent may stand
// in several pairs. A frame in which no object's activity changed, nothing
// died and the pairs are the same has nothing to do and is passed over.

#include <cstdint>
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
  bool pairsChanged() const;

  struct Resolved {
    engine::GameObject* dependent;
    bool principalActive;
  };
  std::vector<Resolved> resolved_;  // the live pairs, kept to reuse its storage
  std::vector<SlotPair> seenPairs_;  // the pairs as last worked through
  uint64_t seenRevision_ = 0;
};

}  // namespace Ridcore
