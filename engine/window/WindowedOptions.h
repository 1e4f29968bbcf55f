#pragma once
// The command-line options of the windowed game:
//   --headless                  no window, no sound card (the default when
//                               there is no display)
//   --screenshot SECONDS FILE   write a PNG of the window after that much game time
//   --exit-after                quit once the screenshot is written
//   --width N, --height N       window size
//   --fullscreen, --windowed
//   --vsync, --no-vsync

#include <optional>
#include <string>
#include <vector>

#include "engine/window/ScreenshotSchedule.h"
#include "engine/window/WindowSettings.h"

namespace engine {

struct WindowedOptions {
  bool headless = false;
  WindowSettings window;
  std::optional<ScreenshotRequest> screenshot;
};

struct WindowedOptionsParse {
  WindowedOptions options;
  std::vector<std::string> rest;  // arguments that are not window options, in order
  std::string error;              // empty when every window option was well formed
};

// Reads the window options out of `args` (without the program name).
WindowedOptionsParse parseWindowedOptions(const std::vector<std::string>& args);

// True when a window can be opened: an X11 or Wayland display is set.
bool displayAvailable();

}  // namespace engine
