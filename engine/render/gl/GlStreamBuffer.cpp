/*
 * Streams changing vertices through one buffer whose attribute layout is fixed at construction.
 * Each draw replaces the storage, copies the vertices in and draws them at once.
 */
#include "engine/render/gl/GlStreamBuffer.h"

namespace engine {

GlStreamBuffer::GlStreamBuffer(size_t vertexSize, std::initializer_list<GlAttribute> attributes)
    : vertexSize_(vertexSize) {
  glBindVertexArray(vao_.name());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.name());
  for (const GlAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(vertexSize),
                          reinterpret_cast<const void*>(a.offset));
  }
  glBindVertexArray(0);
}

void GlStreamBuffer::draw(const void* vertices, size_t count) {
  if (count == 0) return;
  const size_t bytes = count * vertexSize_;
  glBindVertexArray(vao_.name());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.name());
  // Doubling leaves room to grow, and the capacity never shrinks: 100 vertices of 36 bytes need
  // 3600, so 7200 are reserved and up to 200 vertices fit before the next increase.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // Fresh storage every draw: the driver need not wait for the previous one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

}  // namespace engine
