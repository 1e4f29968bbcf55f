#pragma once
// Geometry of one material gathered from many pieces (quads with uvs in
// world metres, placed meshes) into a single mesh, so a whole city of
// static scenery draws in one call per material.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace Ridcore {

class MeshBatch {
 public:
  // A flat quad: `origin`, `origin + u`, `origin + u + v`, `origin + v`,
  // facing `normal` (the winding follows it). The texture repeats every
  // `tile` metres along u and v, starting at `uvOrigin` (in repeats).
  void quad(const engine::Vec3& origin, const engine::Vec3& u, const engine::Vec3& v, const engine::Vec3& normal,
            const engine::Vec2& tile, const engine::Vec2& uvOrigin = {0, 0});
  // A triangle facing `normal`, its uvs the corners' positions in the
  // face's plane divided by `tile`. Degenerate triangles are skipped.
  void triangle(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& normal,
                float tile);
  // The four side faces of an upright box, the texture repeating every
  // `tile` metres across (u) and up (v) from the box's foot.
  void walls(const engine::Vec3& min, const engine::Vec3& max, const engine::Vec2& tile);
  // The top face of an upright box, textured in world x-z.
  void top(const engine::Vec3& min, const engine::Vec3& max, float tile);
  // A mesh placed by a matrix (its own uvs).
  void part(std::shared_ptr<const engine::Mesh> mesh, const engine::Mat4& placement);

  bool empty() const { return vertices_.empty() && parts_.empty(); }
  std::shared_ptr<engine::Mesh> build(const std::string& name) const;

 private:
  std::vector<engine::Vec3> vertices_;
  std::vector<engine::Vec3> normals_;
  std::vector<engine::Vec2> uvs_;
  std::vector<uint32_t> triangles_;
  std::vector<engine::MeshPart> parts_;
};

}  // namespace Ridcore
