#pragma once
// The minimap of the riding scene's HUD.
//
// Every frame it slides the map picture (`player`, a rectangle) against the
// local bike's world x/z, so the bike stays over its own place on the map,
// and SetObject turns another rider's world x/z into a marker position
// relative to the local bike: the bikes of other peers put their markers
// (instances of `UserPrefab`, under the minimap's object) there.
//
// `ratio` (map units per world unit, per axis) comes from two reference
// measures at start: element 0 is the map-side measure and element 1 the
// world-side measure (world x in x, world z in y). With fewer than two
// references or a zero world-side measure the minimap logs one error and
// uses a ratio of 0: the picture rests at `offset` and every marker at the
// centre, never at NaN.
//
// `Instance(world)` is the first minimap to start while no live one is
// registered, so the minimap of a newly loaded scene takes the place of a
// destroyed one. Starting a minimap asks for 60 frames per second.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
class World;
}  // namespace engine

namespace Ridcore {

class Minimap : public engine::Behaviour {
 public:
  explicit Minimap(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr int kTargetFrameRate = 60;

  // The World's minimap, or null when none is live.
  static Minimap* Instance(engine::World& world);

  // Calibration: x/y of element 0 (map side) over x/y of element 1 (world side).
  std::vector<engine::Vec3> ReferencePoints;
  // Anchored position of `player` while the local bike stands at world x = 0, z = 0.
  engine::Vec2 offset{0, 0};
  // Map units per world unit along world x (x) and world z (y), set at start.
  engine::Vec2 ratio{0, 0};
  // The rectangle slid with the local bike.
  engine::Handle<engine::RectTransform> player;
  // Template of a rider's marker: a rectangle whose first child carries the name label.
  std::string UserPrefab;

  // The marker position (relative to the local bike, in map units) of a
  // world x/z point; (0, 0) while there is no local bike.
  engine::Vec2 SetObject(engine::Vec2 worldXZ) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Slot {
    engine::Handle<Minimap> instance;
  };
};

}  // namespace Ridcore
