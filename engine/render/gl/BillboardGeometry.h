#pragma once
// Expands particle billboards into camera-facing quads (two triangles each)
// on the CPU: particle counts are small and this keeps the GL side to one
// buffer upload and one draw per batch.

#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/DrawList.h"

namespace engine {

struct BillboardVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

// Appends six vertices per particle; `right` and `up` are the camera's world
// axes, so every quad faces the camera and turns by the particle's rotation;
// a particle with a streak draws as a quad along it instead.
void appendBillboardVertices(const ParticleBatch& batch, const Vec3& right, const Vec3& up,
                             std::vector<BillboardVertex>& out);

}  // namespace engine
