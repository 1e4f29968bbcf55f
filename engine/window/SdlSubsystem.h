#pragma once
// Holds SDL subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO...) initialised for
// its lifetime. SDL counts initialisations, so several owners can hold the
// same subsystem.

#include <cstdint>

namespace engine {

class SdlSubsystem {
 public:
  // Throws SdlError when SDL cannot start the subsystems.
  explicit SdlSubsystem(uint32_t flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

 private:
  uint32_t flags_;
};

}  // namespace engine
