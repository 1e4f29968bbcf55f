#pragma once
// The siren's lights: two lamps that take turns, each lit for `period`
// seconds of game time while the other is dark, starting with the first
// whenever the flasher is enabled. The light (optional) takes the lit
// lamp's colour. Both lamps go dark when it is disabled. Each lamp's
// material should be this flasher's own: it is what it changes.

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace Ridcore {

class SirenFlasher : public engine::Behaviour {
 public:
  explicit SirenFlasher(engine::GameObject& owner) : engine::Behaviour(owner) {}

  struct Lamp {
    std::shared_ptr<engine::Material> material;
    engine::Vec4 color{1, 1, 1, 1};  // its emission while lit
  };
  std::array<Lamp, 2> lamps;
  engine::Handle<engine::Light> light;
  float period = 0.25f;

  // The lamp lit now (0 or 1).
  int litLamp() const { return lit_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void show(int lit);
  int lit_ = 0;
  float elapsed_ = 0;
};

}  // namespace Ridcore
