#pragma once
// The fallen rider: a ragdoll of jointed body parts named after the rider's
// bones (the hips, its first child, carry the others), dressed like the
// rider, with a target skeleton whose bones (tagged "TrackedLimb") the parts
// follow, and its own camera, off in the template. Tagged "Ragdoll", on a
// layer that does not collide with bikes, so it falls off the bike it left.

namespace engine {
class World;
}  // namespace engine

namespace Ridcore::RagdollTemplate {

inline constexpr const char* kName = "RagdollPiloto";
inline constexpr const char* kTargetSkeleton = "Esqueleto";
inline constexpr const char* kCamera = "Camera Ragdoll";
// Ragdoll parts collide with the world but not with bikes and riders
// (which are on the ignore-raycast layer).
inline constexpr int kLayer = 9;
// The ragdoll's camera draws under the chase camera: it shows only while no
// other camera is on (the second camera switched off by a fall).
inline constexpr float kCameraDepth = -1;

void Register(engine::World& world);

}  // namespace Ridcore::RagdollTemplate
