#pragma once
// Everything the windowed front-end starts with.

#include "engine/render/gl/GlRendererSettings.h"
#include "engine/window/AudioSettings.h"
#include "engine/window/WindowSettings.h"

namespace engine {

struct WindowedRunnerSettings {
  WindowSettings window;
  GlRendererSettings renderer;
  AudioSettings audio;
  bool sound = true;       // open the sound card (the game runs silent without one)
  bool debugGui = true;    // Dear ImGui windows on top of the frame
  float debugGuiFontSize = 16;
  // Wait out each frame's slot at the World's target frame rate; off for
  // measuring how fast frames can be drawn.
  bool paceFrames = true;
};

}  // namespace engine
