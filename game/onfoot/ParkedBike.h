#pragma once
// Parks a bike and gives back exactly what parking took.
//
// Parking holds the bike's body still (HoldStill, under the owner's reason)
// and switches off the game's own components on the bike object itself
// (ScriptHold, under the same reason), each remembering its state. The engine's components are never touched:
// the parked bike keeps its collision box, and its network transform keeps
// telling the other peers where it stands. Restoring gives every remembered
// component its own earlier state and lets go of the reason: a controller a
// fall had switched off stays off, a body another reason holds (an empty
// tank) stays still. Both ways the bike's crash detector forgets the motion
// it saw, so neither the stop nor the move of a parking reads as a crash.
//
// Only the bike's root object is parked, unless told to hold the bodies of
// its active children (the wheels) too; the children's components are never
// switched.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace Ridcore {

class ParkedBike {
 public:
  enum class Bodies { kRootOnly, kWithChildren };

  explicit ParkedBike(std::string_view reason, Bodies bodies = Bodies::kRootOnly) : reason_(reason), bodies_(bodies) {}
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
  static void forgetMotion(engine::GameObject& bike);

  std::string reason_;
  Bodies bodies_;
  engine::Handle<engine::GameObject> bike_;
  std::vector<engine::Handle<engine::Rigidbody>> held_;
};

}  // namespace Ridcore
