/*
 * Balances one SDL_InitSubSystem with one SDL_QuitSubSystem on the same flags, and shuts SDL down
 * once no subsystem is left initialised.
 */
#include "engine/window/SdlSubsystem.h"

#include <SDL.h>

#include "engine/window/SdlError.h"

namespace engine {

SdlSubsystem::SdlSubsystem(uint32_t flags) : flags_(flags) {
  if (SDL_InitSubSystem(flags_) != 0) throw SdlError::last("SDL_InitSubSystem");
}

SdlSubsystem::~SdlSubsystem() {
  SDL_QuitSubSystem(flags_);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace engine
