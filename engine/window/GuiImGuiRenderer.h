#pragma once
// Draws the immediate-mode GUI's commands of a frame with Dear ImGui:
// windows as ImGui windows at the rectangles the GUI gave them (the GUI
// itself drags them from the game's pointer input, so ImGui takes no input
// for them), labels with their size, alignment, wrapping and colour, and
// textures as images. Call between ImGuiLayer::beginFrame and endFrame.

#include <functional>
#include <vector>

#include "engine/render/gl/DrawSources.h"

namespace engine {

struct GuiCommand;

class GuiImGuiRenderer {
 public:
  // GL texture name of an image (uploaded on demand).
  using TextureResolver = std::function<unsigned(const TextureSource&)>;

  // `pointsPerPixel` converts the GUI's screen pixels to ImGui coordinates.
  void draw(const std::vector<GuiCommand>& commands, float pointsPerPixel, const TextureResolver& textures) const;
};

}  // namespace engine
