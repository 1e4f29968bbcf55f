#pragma once
// SDL key codes to the engine's keys (by meaning, so layouts map letters
// where they are printed). Keys the engine does not know map to None.

#include <cstdint>

#include "engine/input/KeyCode.h"

namespace engine {

KeyCode keyCodeFromSdl(int32_t sdlKeycode);

}  // namespace engine
