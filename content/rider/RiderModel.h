#pragma once
// The rider on a bike, built in code under the bike's root: a person in a
// jacket, jeans, boots, gloves and a helmet, seated with the hands on the
// grips and the left foot on the peg (or on the ground at a standstill).
// The rider object carries the animator, the IK rig and the rider's
// components; the body pieces hang under the bones of "Corpo" (hidden as one
// while the rider is down) and the IK targets under "Rig", apart from it.
// The bike also gets its crash component (with the ragdoll template) and its
// camera pair.

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::RiderModel {

inline constexpr const char* kRider = "Piloto";
inline constexpr const char* kCharacterGeometry = "Corpo";
inline constexpr const char* kRig = "Rig";
inline constexpr const char* kHipIK = "HipIK";
inline constexpr const char* kChestIK = "ChestIK";
inline constexpr const char* kHeadIK = "HeadIK";
inline constexpr const char* kLeftFootIK = "LeftFootIK";
inline constexpr const char* kLeftFootIdleIK = "LeftFootIdleIK";

// Builds the rider under `bike` (its root), its hands reaching for grips on
// `handlebar`, and adds the bike's crash component and camera pair.
engine::GameObject& Build(engine::World& world, engine::GameObject& bike, engine::Transform& handlebar);

}  // namespace Ridcore::RiderModel
