#pragma once
// The rider's body, shared by the rider on the bike, its ragdoll and the
// ragdoll's target skeleton: the bones (named as the animation and ragdoll
// code expect, hips "mixamorig:Hips"), their rest placement, the seated pose
// on the bike, and the pieces that dress each bone (no skinned meshes: the
// body is primitive pieces carried by the bones).
//
// In the rest pose every bone has an identity rotation: standing, arms and
// legs hanging straight down (-y), face toward +z.

#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::RiderBody {

inline constexpr const char* kHips = "mixamorig:Hips";
inline constexpr const char* kSpine = "mixamorig:Spine";
inline constexpr const char* kHead = "mixamorig:Head";
inline constexpr const char* kLeftArm = "mixamorig:LeftArm";
inline constexpr const char* kLeftForeArm = "mixamorig:LeftForeArm";
inline constexpr const char* kLeftHand = "mixamorig:LeftHand";
inline constexpr const char* kRightArm = "mixamorig:RightArm";
inline constexpr const char* kRightForeArm = "mixamorig:RightForeArm";
inline constexpr const char* kRightHand = "mixamorig:RightHand";
inline constexpr const char* kLeftUpLeg = "mixamorig:LeftUpLeg";
inline constexpr const char* kLeftLeg = "mixamorig:LeftLeg";
inline constexpr const char* kLeftFoot = "mixamorig:LeftFoot";
inline constexpr const char* kRightUpLeg = "mixamorig:RightUpLeg";
inline constexpr const char* kRightLeg = "mixamorig:RightLeg";
inline constexpr const char* kRightFoot = "mixamorig:RightFoot";
// The helmet, under the head bone.
inline constexpr const char* kHelmet = "Capacete";

struct Bone {
  const char* name;
  const char* parent;     // null for the hips
  engine::Vec3 position;  // in the parent bone (the hips: in the holder)
  engine::Vec3 seated;    // Euler degrees of the pose on the bike
  bool jointed;           // a ragdoll part with its own body and joint
  float length;           // along -y, for limbs; the ragdoll's collider
  float radius;
};

// Parents before children.
const std::vector<Bone>& Bones();

// The bones under `holder`, by name. `seated` poses them on the bike, else
// they keep the rest pose. `tag`, when not empty, tags every bone.
std::map<std::string, engine::GameObject*> BuildSkeleton(engine::World& world, engine::Transform& holder, bool seated,
                                                         const std::string& tag = {});

// Dresses each bone with its pieces (jacket, jeans, gloves, boots, head).
void Dress(engine::World& world, const std::map<std::string, engine::GameObject*>& bones);

// The helmet under the head bone: shell and visor.
engine::GameObject& AddHelmet(engine::World& world, engine::GameObject& head);

}  // namespace Ridcore::RiderBody
