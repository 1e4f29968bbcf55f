/*
 * Shares the mass among the parts, finds the centre, adds up the parts' rotated and shifted
 * inertia tensors about it, and lets Principal turn the sum into three moments and their axes.
 */
#include "engine/physics/MassProperties.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {

glm::mat3 Diagonal(const Vec3& d) {
  glm::mat3 m(0.0f);
  m[0][0] = d.x;
  m[1][1] = d.y;
  m[2][2] = d.z;
  return m;
}

// Principal moments and axes of a symmetric inertia tensor.
void Principal(const glm::mat3& tensor, Vec3& moments, Quat& axes) {
  const float offDiagonal = std::abs(tensor[0][1]) + std::abs(tensor[0][2]) + std::abs(tensor[1][2]);
  const float trace = tensor[0][0] + tensor[1][1] + tensor[2][2];
  // An almost diagonal tensor keeps exact identity axes; tiny turns from diagonalizing could stop
  // a body with one collider from using that collider's shape directly.
  if (offDiagonal <= 1e-6f * trace) {
    moments = Vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    axes = math::kIdentity;
    return;
  }
  // glm indexes column first, while Bullet's constructor takes rows.
  btMatrix3x3 m(tensor[0][0], tensor[1][0], tensor[2][0], tensor[0][1], tensor[1][1], tensor[2][1], tensor[0][2],
                tensor[1][2], tensor[2][2]);
  btMatrix3x3 principal;
  principal.setIdentity();
  m.diagonalize(principal, 1e-6f, 32);
  moments = Vec3(m[0][0], m[1][1], m[2][2]);
  btQuaternion q;
  principal.getRotation(q);
  axes = math::Normalize(bullet::FromBt(q));
}

}  // namespace

MassProperties ComputeMassProperties(float mass, const std::vector<MassPart>& parts, std::optional<Vec3> centerOfMass) {
  MassProperties out;
  if (parts.empty()) {
    out.centerOfMass = centerOfMass.value_or(Vec3(0.0f));
    out.inertia = Vec3(mass / 6.0f);  // a unit cube
    return out;
  }
  float totalVolume = 0;
  for (const MassPart& part : parts) totalVolume += part.volume;
  out.partMasses.reserve(parts.size());
  for (const MassPart& part : parts) {
    // Volumes 1 and 3 share a mass of 8 as 2 and 6.
    out.partMasses.push_back(totalVolume > 0 ? mass * part.volume / totalVolume
                                             : mass / static_cast<float>(parts.size()));
  }
  if (centerOfMass) {
    out.centerOfMass = *centerOfMass;
  } else {
    Vec3 weighted(0.0f);
    for (size_t i = 0; i < parts.size(); ++i) weighted += parts[i].center * out.partMasses[i];
    out.centerOfMass = weighted / mass;
  }
  glm::mat3 tensor(0.0f);
  for (size_t i = 0; i < parts.size(); ++i) {
    const MassPart& part = parts[i];
    const float m = out.partMasses[i];
    const glm::mat3 r = glm::mat3_cast(part.rotation);
    const Vec3 d = part.center - out.centerOfMass;
    tensor += r * Diagonal(part.inertiaPerKg * m) * glm::transpose(r);
    // For a mass of 2 at d = (3, 0, 0) this adds 0, 18 and 18 to the diagonal.
    tensor += m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));  // parallel axes
  }
  Principal(tensor, out.inertia, out.inertiaRotation);
  // Bullet takes a zero moment as no turning about that axis, which the floor rules out.
  out.inertia = glm::max(out.inertia, Vec3(1e-7f));
  return out;
}

}  // namespace engine
