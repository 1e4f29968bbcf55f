#pragma once
// A linked GLSL program. Construction compiles and links the two stages and
// throws GlError with the driver's log on failure.

#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/math/Math.h"

namespace engine {

class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource, const char* label);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(program_); }
  GLuint name() const { return program_; }
  // Uniform location by name (cached); -1 for uniforms the driver optimised out.
  GLint location(const char* uniform);

  // Setters for the program in use.
  void set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
  void set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
  void set(const char* uniform, const Vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
  void set(const char* uniform, const Vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
  void set(const char* uniform, const Vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
  void set(const char* uniform, const Mat4& m);
  void set(const char* uniform, const glm::mat3& m);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
