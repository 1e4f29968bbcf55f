#pragma once
// Where the game's window may open. Left to itself the window library tries
// every video driver it has and, when the display named in the environment
// cannot be reached, ends on an off-screen one: the game would then render
// every frame at full cost for nobody to see. The game pins the window to the
// display the environment names, so an unreachable display fails to open and
// the game logs it and runs headless. The library also leaves SIGINT and
// SIGTERM to the game's own handlers, which end the game at the next frame in
// every mode.

#include <string>

namespace Ridcore {

// The video drivers the window may use, as a comma-separated list: the
// player's own choice (`chosen`, non-empty) wins and gives "" (no pin);
// otherwise the drivers of the displays that are named ("wayland", "x11", or
// both with Wayland first); "" when none is named.
std::string VideoDriversFor(const char* chosen, const char* x11Display, const char* waylandDisplay);

// Applies VideoDriversFor to the process's environment and keeps the signals
// with the game. Call before the window is created.
void PinWindowToTheDisplay();

}  // namespace Ridcore
