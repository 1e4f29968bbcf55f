#pragma once
// Mass properties of a body made of solid parts of uniform density: each
// part's share of the mass, the centre of mass and the principal moments of
// inertia with their axes. Pure geometry; the body's settings decide which
// of the results it uses.

#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// One solid part, placed in the body's frame.
struct MassPart {
  Vec3 center{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float volume = 0;
  // Principal moments of the part for 1 kg, about its centre, along its own axes.
  Vec3 inertiaPerKg{0, 0, 0};
};

struct MassProperties {
  std::vector<float> partMasses;  // by part
  Vec3 centerOfMass{0, 0, 0};
  Vec3 inertia{1, 1, 1};  // principal moments, at least 1e-7 each
  Quat inertiaRotation{1, 0, 0, 0};
};

// Shares `mass` among the parts by volume (equally when none has a volume)
// and sums the parts' inertia about the centre of mass: `centerOfMass` when
// given, else the parts' mass-weighted centre. Without parts the body is a
// unit cube at its origin.
MassProperties ComputeMassProperties(float mass, const std::vector<MassPart>& parts,
                                     std::optional<Vec3> centerOfMass = std::nullopt);

}  // namespace engine
