#pragma once
// How the game window opens.

#include <string>

namespace engine {

struct WindowSettings {
  std::string title = "ridcore";
  int width = 1280;   // window size in screen points (ignored in full screen)
  int height = 720;
  bool fullScreen = false;  // borderless, at the desktop's resolution
  bool vsync = true;
  bool resizable = true;
};

}  // namespace engine
