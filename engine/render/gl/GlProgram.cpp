/*
 * Builds a GLSL program from vertex and fragment source and sets its uniforms by name. Each stage
 * is compiled by a scoped object that lives only for the constructor, so an exception from the
 * second stage still frees the first. Uniform locations are looked up once and kept, which works
 * because the program is linked only in the constructor.
 */
#include "engine/render/gl/GlProgram.h"

#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/GlObject.h"

namespace engine {

namespace {

// The driver's log of a shader or program (glGetShaderiv + glGetShaderInfoLog, or the program pair).
template <class GetParameter, class GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  // GL's log length counts the terminating null; at least one zeroed char keeps the result a valid
  // empty string when there is no log.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

// A compiled stage, deleted once linked into the program.
class Stage {
 public:
  Stage(GLenum type, const char* source, const std::string& label) : shader_(glCreateShader(type)) {
    glShaderSource(shader_, 1, &source, nullptr);
    glCompileShader(shader_);
    GLint ok = 0;
    glGetShaderiv(shader_, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      const std::string log = infoLog(shader_, glGetShaderiv, glGetShaderInfoLog);
      // The destructor does not run when a constructor throws, so the shader has to be deleted
      // here, after its log is read.
      glDeleteShader(shader_);
      throw GlError(label + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log);
    }
  }
  ~Stage() { glDeleteShader(shader_); }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;
  GLuint name() const { return shader_; }

 private:
  GLuint shader_;
};

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* label) {
  const Stage vertex(GL_VERTEX_SHADER, vertexSource, label);
  const Stage fragment(GL_FRAGMENT_SHADER, fragmentSource, label);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex.name());
  glAttachShader(program_, fragment.name());
  glLinkProgram(program_);
  // A shader still attached to a program is only marked for deletion; detaching lets the Stage
  // destructors free both.
  glDetachShader(program_, vertex.name());
  glDetachShader(program_, fragment.name());
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(program_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program_);
    throw GlError(std::string(label) + " program: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

GLint GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  // A result of -1 is cached too, and GL ignores uniform writes to location -1.
  if (it == locations_.end()) it = locations_.emplace(uniform, glGetUniformLocation(program_, uniform)).first;
  return it->second;
}

void GlProgram::set(const char* uniform, const Mat4& m) {
  // glm stores matrices column by column as GL expects, hence no transpose.
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::set(const char* uniform, const glm::mat3& m) {
  glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
