#pragma once
// A vertex array over one buffer refilled every draw (particles, UI quads).

#include <cstddef>
#include <initializer_list>

#include "engine/render/gl/GlObject.h"

namespace engine {

struct GlAttribute {
  GLuint location;
  GLint components;  // floats
  size_t offset;     // bytes into the vertex
};

class GlStreamBuffer {
 public:
  GlStreamBuffer(size_t vertexSize, std::initializer_list<GlAttribute> attributes);

  // Replaces the contents with `count` vertices and draws them as triangles.
  void draw(const void* vertices, size_t count);

 private:
  GlVertexArray vao_;
  GlBuffer buffer_;
  size_t vertexSize_;
  size_t capacity_ = 0;  // bytes
};

}  // namespace engine
