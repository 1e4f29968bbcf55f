#pragma once
// A mesh on the GPU: one interleaved vertex buffer (position, normal, uv),
// an index buffer and the vertex array that binds them.

#include <cstddef>

#include "engine/render/gl/DrawSources.h"
#include "engine/render/gl/GlObject.h"

namespace engine {

class GlMesh {
 public:
  // Attribute locations every mesh program declares.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kUv = 2;

  explicit GlMesh(const MeshSource& source);

  // Replaces the geometry with a new revision of the source.
  void upload(const MeshSource& source);
  // Draws every triangle with the program in use.
  void draw() const;
  size_t indexCount() const { return indexCount_; }

 private:
  GlVertexArray vao_;
  GlBuffer vertices_;
  GlBuffer indices_;
  size_t indexCount_ = 0;
};

}  // namespace engine
