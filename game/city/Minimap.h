#pragma once
// The minimap of the riding scene. `Instance(world)` is the first minimap to
// start while no live one is registered, so the minimap of a newly loaded
// scene takes the place of a destroyed one. Bikes of other peers put their
// markers (instances of the `UserPrefab` template) under the minimap's object
// and place them with `SetObject`.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore {

class Minimap : public engine::Behaviour {
 public:
  explicit Minimap(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The World's minimap, or null when none is live.
  static Minimap* Instance(engine::World& world);

  // Template of a rider's marker: a rectangle whose first child carries the name label.
  std::string UserPrefab;

  // The marker position (an anchored position on the map) of a world x/z point.
  engine::Vec2 SetObject(engine::Vec2 worldXZ) const;

 protected:
  void Start() override;

 private:
  struct Slot {
    engine::Handle<Minimap> instance;
  };
};

}  // namespace Ridcore
