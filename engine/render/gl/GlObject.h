#pragma once
// Move-only owners of GL object names. Each kind knows how to create and
// delete its name; a GlObject deletes its name when it dies. All of them must
// live and die while the GL context that made them is current.

#include <stdexcept>
#include <utility>

#include <epoxy/gl.h>

namespace engine {

struct GlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class Kind>
class GlObject {
 public:
  GlObject() : name_(Kind::create()) {}
  ~GlObject() { reset(); }
  GlObject(GlObject&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  GLuint name() const { return name_; }

 private:
  void reset() {
    if (name_ != 0) Kind::destroy(name_);
    name_ = 0;
  }
  GLuint name_;
};

struct GlBufferKind {
  static GLuint create() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteBuffers(1, &n); }
};
struct GlVertexArrayKind {
  static GLuint create() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteVertexArrays(1, &n); }
};
struct GlTextureKind {
  static GLuint create() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteTextures(1, &n); }
};
struct GlFramebufferKind {
  static GLuint create() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};

using GlBuffer = GlObject<GlBufferKind>;
using GlVertexArray = GlObject<GlVertexArrayKind>;
using GlTextureName = GlObject<GlTextureKind>;
using GlFramebuffer = GlObject<GlFramebufferKind>;

}  // namespace engine
