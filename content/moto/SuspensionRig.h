#pragma once
// The suspension of a bike template, on its root (the frame's body):
//
// - the fork body at the front axle, on a joint to the frame whose y motion
//   is the fork travel; the front physics wheel turns on a hinge to it, and
//   the fork legs' holder (turned like the handlebar every frame) carries the
//   lower legs, the mudguard and the front visual wheel;
// - the swingarm at its pivot, on a joint to the frame whose angular x
//   motion is the arm's swing; the rear physics and visual wheels hang at its
//   end;
// - the rear shock's holder on the frame, squeezed along its own y by the
//   arm's pitch;
// - the suspension component (SuspencaoMoto) with the springs and dampers of
//   both joints;
// - the root's lean joint: free in every motion, with a drive on the roll
//   (angular x about the bike's forward axis) only. It holds nothing until
//   the scene's lean reference body is connected to it: until then it is
//   connected to the root's own body (a joint without a connected body
//   would hold to the world and pin the roll to the world's axes).
//
// The fork body and swingarm each carry a box collider on the bike's
// "Ignore Raycast" layer, out of the bike's own rays; they do not touch the
// bodies they are jointed to.

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Rigidbody;
class World;
}  // namespace engine

namespace Ridcore {
struct BikeShape;
}

namespace Ridcore::SuspensionRig {

// Object names inside a bike.
inline constexpr const char* kFrontSuspension = "SuspensaoDianteira";
inline constexpr const char* kForkLegs = "PernasDoGarfo";
inline constexpr const char* kRearSuspension = "SuspensaoTraseira";
inline constexpr const char* kShock = "AmortecedorTraseiro";

// Mass of the fork body and of the swingarm, each, kg (taken off the frame's).
inline constexpr float kPartMass = 10;

// Position springs and dampers of the fork's y drive (N/m, N s/m) and of the
// swingarm's angular x drive (N m/rad, N m s/rad).
struct Springs {
  float frontSpring = 0;
  float frontDamper = 0;
  float rearSpring = 0;
  float rearDamper = 0;
};

struct Parts {
  engine::GameObject& fork;
  engine::GameObject& forkLegs;
  engine::GameObject& arm;
  engine::GameObject& shock;
  // The rear axle in the arm's space (the front axle is the fork's origin).
  engine::Vec3 rearAxle;
};

// The fork body and swingarm on their joints to `frame`, and the holders.
Parts Build(engine::World& world, engine::GameObject& root, engine::Rigidbody& frame, const BikeShape& shape);

// The suspension component and the lean joint on the root, once the bike is
// assembled.
void Finish(engine::GameObject& root, const Parts& parts, const Springs& springs);

}  // namespace Ridcore::SuspensionRig
