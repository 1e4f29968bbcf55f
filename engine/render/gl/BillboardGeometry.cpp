/*
 * Builds each particle's quad by turning the camera's axes through the particle's angle and
 * stepping half its size along them from the centre. Existing vertices in the output are kept.
 */
#include "engine/render/gl/BillboardGeometry.h"

#include <cmath>

namespace engine {

void appendBillboardVertices(const ParticleBatch& batch, const Vec3& right, const Vec3& up,
                             std::vector<BillboardVertex>& out) {
  out.reserve(out.size() + batch.particles.size() * 6);
  for (const Billboard& p : batch.particles) {
    const float half = p.size * 0.5f;
    const float angle = p.rotationDegrees * math::kDeg2Rad;
    const float c = std::cos(angle), s = std::sin(angle);
    // At 90 degrees, r points along up and u along minus right.
    const Vec3 r = (right * c + up * s) * half;
    const Vec3 u = (up * c - right * s) * half;
    const BillboardVertex corners[4] = {{p.position - r - u, {0, 0}, p.color},
                                        {p.position + r - u, {1, 0}, p.color},
                                        {p.position + r + u, {1, 1}, p.color},
                                        {p.position - r + u, {0, 1}, p.color}};
    // Both triangles share the diagonal from corner 0 to corner 2.
    out.insert(out.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
  }
}

}  // namespace engine
