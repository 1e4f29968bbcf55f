#pragma once
// Parks a bike and gives back exactly what parking took.
//
// Parking holds the bike's body still (HoldStill, under the owner's reason)
// and switches off the game's own components on the bike object itself,
// remembering each one's state. The engine's components are never touched:
// the parked bike keeps its collision box, and its network transform keeps
// telling the other peers where it stands. Restoring gives every remembered
// component its own earlier state and lets go of the reason: a controller a
// fall had switched off stays off, a body another reason holds (an empty
// tank) stays still. Both ways the bike's crash detector forgets the motion
// it saw, so neither the stop nor the move of a parking reads as a crash.
//
// Only the bike's root object is parked; its children (wheels, rider) keep
// their own bodies and components.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace Ridcore {

class ParkedBike {
 public:
  explicit ParkedBike(std::string_view reason) : reason_(reason) {}
  ParkedBike(const ParkedBike&) = delete;
  ParkedBike& operator=(const ParkedBike&) = delete;

  // Parks `bike` (restoring a different bike parked before). Parking the
  // bike already parked changes nothing.
  void park(engine::GameObject& bike);
  // Gives the parked bike back its earlier state; no-op when none is parked
  // or the bike is gone.
  void restore();
  // Moves the bike to `position`/`rotation`, stopped, its wheel bodies
  // with it; a jump for the other peers, and a code move the crash detector
  // ignores.
  static void place(engine::GameObject& bike, const engine::Vec3& position, const engine::Quat& rotation);

  bool parked() const { return static_cast<bool>(bike_); }
  engine::GameObject* bike() const { return bike_.get(); }

 private:
  struct Switched {
    engine::Handle<engine::Behaviour> script;
    bool wasEnabled;
  };

  static void forgetMotion(engine::GameObject& bike);

  std::string reason_;
  engine::Handle<engine::GameObject> bike_;
  std::vector<Switched> scripts_;
};

}  // namespace Ridcore
