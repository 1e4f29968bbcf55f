/*
 * Turns separate position, normal and uv arrays into one interleaved vertex buffer plus a filtered
 * index buffer, and draws them as triangles. The constructor records the attribute layout in the
 * vertex array once, then fills the buffers through the same upload that later replaces the
 * geometry. Upload also stores the index count that draw relies on.
 */
#include "engine/render/gl/GlMesh.h"

#include <vector>

namespace engine {

namespace {
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};
}  // namespace

GlMesh::GlMesh(const MeshSource& source) {
  glBindVertexArray(vao_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
  // The vertex array remembers the element buffer bound while it is current, so upload and draw
  // get the index buffer back by binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.name());
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  upload(source);
}

void GlMesh::upload(const MeshSource& source) {
  const size_t count = source.positions.size();
  std::vector<Vertex> vertices(count);
  for (size_t i = 0; i < count; ++i) {
    vertices[i].position = source.positions[i];
    // Positions alone decide the vertex count; shorter normal or uv arrays are padded with
    // defaults.
    vertices[i].normal = i < source.normals.size() ? source.normals[i] : Vec3(0, 1, 0);
    vertices[i].uv = i < source.uvs.size() ? source.uvs[i] : Vec2(0, 0);
  }
  // Indices past the vertex count would read outside the buffer: drop those triangles.
  std::vector<uint32_t> indices;
  indices.reserve(source.indices.size());
  // The t + 2 bound leaves out an incomplete last triangle: with 7 indices, t takes 0 and 3, and
  // the seventh index is ignored.
  for (size_t t = 0; t + 2 < source.indices.size(); t += 3) {
    if (source.indices[t] < count && source.indices[t + 1] < count && source.indices[t + 2] < count) {
      indices.insert(indices.end(), {source.indices[t], source.indices[t + 1], source.indices[t + 2]});
    }
  }
  glBindVertexArray(vao_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexCount_ = indices.size();
}

void GlMesh::draw() const {
  if (indexCount_ == 0) return;
  glBindVertexArray(vao_.name());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
