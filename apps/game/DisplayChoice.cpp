/*
 * Translates the environment's display variables into SDL hints, which SDL reads when it starts
 * up, so they have to be set before that.
 */
#include "apps/game/DisplayChoice.h"

#include <SDL.h>

#include <cstdlib>

namespace Ridcore {

namespace {

// A variable that is set but empty counts as not set.
bool Named(const char* value) { return value && *value; }

}  // namespace

std::string VideoDriversFor(const char* chosen, const char* x11Display, const char* waylandDisplay) {
  if (Named(chosen)) return {};
  std::string drivers;
  if (Named(waylandDisplay)) drivers = "wayland";
  if (Named(x11Display)) drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}

void PinWindowToTheDisplay() {
  const std::string drivers =
      VideoDriversFor(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace Ridcore
