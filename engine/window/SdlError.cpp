#include "engine/window/SdlError.h"

#include <SDL.h>

namespace engine {

// Must run before another SDL call can replace the error text.
SdlError SdlError::last(const std::string& what) { return SdlError(what + ": " + SDL_GetError()); }

}  // namespace engine
