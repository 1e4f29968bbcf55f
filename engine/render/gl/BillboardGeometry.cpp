#include "engine/render/gl/BillboardGeometry.h"

#include <cmath>

namespace engine {

void appendBillboardVertices(const ParticleBatch& batch, const Vec3& right, const Vec3& up,
                             std::vector<BillboardVertex>& out) {
  out.reserve(out.size() + batch.particles.size() * 6);
  const Vec3 toViewer = math::Cross(right, up);
  for (const Billboard& p : batch.particles) {
    const float half = p.size * 0.5f;
    // A streak: a quad from the head back along `streak`, as wide as the
    // particle, turned about its length to face the camera. Seen end on it
    // has no width across the screen and draws as a plain square instead.
    const Vec3 across = math::Cross(p.streak, toViewer);
    const float acrossLength = math::Magnitude(across);
    if (acrossLength > 1e-6f) {
      const Vec3 side = across * (half / acrossLength);
      const Vec3 tail = p.position + p.streak;
      const BillboardVertex corners[4] = {{p.position - side, {0, 0}, p.color},
                                          {tail - side, {1, 0}, p.color},
                                          {tail + side, {1, 1}, p.color},
                                          {p.position + side, {0, 1}, p.color}};
      out.insert(out.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
      continue;
    }
    const float angle = p.rotationDegrees * math::kDeg2Rad;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec3 r = (right * c + up * s) * half;
    const Vec3 u = (up * c - right * s) * half;
    const BillboardVertex corners[4] = {{p.position - r - u, {0, 0}, p.color},
                                        {p.position + r - u, {1, 0}, p.color},
                                        {p.position + r + u, {1, 1}, p.color},
                                        {p.position - r + u, {0, 1}, p.color}};
    out.insert(out.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
  }
}

}  // namespace engine
