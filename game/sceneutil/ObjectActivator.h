#pragma once
// Fourteen fixed pairs: each `objeto` mirrors, every frame, whether its
// `alvo` is active in the hierarchy. Pairs with a missing side are skipped.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <array>

namespace Ridcore {

class ObjectActivator : public engine::Behaviour {
 public:
  explicit ObjectActivator(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr int kPairs = 14;
  struct Pair {
    engine::Handle<engine::GameObject> alvo;
    engine::Handle<engine::GameObject> objeto;
  };
  // Pair n is (alvo{n+1}, objeto{n+1}).
  std::array<Pair, kPairs> pairs;

 protected:
  void Update() override;
};

}  // namespace Ridcore
