#pragma once
// A failed SDL call, with SDL's own message.

#include <stdexcept>
#include <string>

namespace engine {

struct SdlError : std::runtime_error {
  using std::runtime_error::runtime_error;
  // "<what>: <SDL_GetError()>"
  static SdlError last(const std::string& what);
};

}  // namespace engine
