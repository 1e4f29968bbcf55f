/*
 * Walks the command list in order, turning window commands into ImGui windows and the others into
 * draw-list calls. At most one window is open at a time: the commands that follow with its id draw
 * into it, and a different id closes it. Commands outside a window go to the background list,
 * behind all ImGui windows.
 */
#include "engine/window/GuiImGuiRenderer.h"

#include <cfloat>
#include <string>

#include <imgui.h>

#include "engine/render/gl/UiTextureSource.h"
#include "engine/ui/GuiCommand.h"

namespace engine {

namespace {

constexpr ImGuiWindowFlags kWindowFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoInputs |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

ImU32 colorOf(const Vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

struct Placement {
  ImVec2 min;
  ImVec2 max;
};

Placement placed(const Rect& r, float scale) {
  return {ImVec2(r.x * scale, r.y * scale), ImVec2(r.xMax() * scale, r.yMax() * scale)};
}

void drawLabel(ImDrawList& list, const GuiCommand& c, float scale) {
  ImFont* font = ImGui::GetFont();
  const Placement r = placed(c.rect, scale);
  const float size = static_cast<float>(c.style.fontSize > 0 ? c.style.fontSize : 14) * scale;
  // A wrap width of 0 turns wrapping off in both the measuring and the drawing call.
  const float wrap = c.style.wordWrap ? r.max.x - r.min.x : 0.0f;
  const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, wrap, c.text.c_str());
  const int a = static_cast<int>(c.style.alignment);
  // The alignment value is read as a 3x3 grid, column from a % 3 and row from a / 3. Value 5 gives
  // column 2 and row 1: a 40-wide text in a 100-wide rectangle moves right by 60 and is centred
  // vertically.
  const float dx = (r.max.x - r.min.x - text.x) * static_cast<float>(a % 3) * 0.5f;
  const float dy = (r.max.y - r.min.y - text.y) * static_cast<float>(a / 3) * 0.5f;
  list.PushClipRect(r.min, r.max, true);
  list.AddText(font, size, ImVec2(r.min.x + dx, r.min.y + dy), colorOf(c.color), c.text.c_str(), nullptr, wrap);
  list.PopClipRect();
}

}  // namespace

void GuiImGuiRenderer::draw(const std::vector<GuiCommand>& commands, float scale,
                            const TextureResolver& textures) const {
  int openWindow = -1;
  const auto closeWindow = [&] {
    // ImGui needs one End for every Begin, whatever Begin returned.
    if (openWindow >= 0) ImGui::End();
    openWindow = -1;
  };
  for (const GuiCommand& c : commands) {
    if (c.type == GuiCommandType::Window) {
      closeWindow();
      const Placement r = placed(c.rect, scale);
      ImGui::SetNextWindowPos(r.min, ImGuiCond_Always);
      ImGui::SetNextWindowSize(ImVec2(r.max.x - r.min.x, r.max.y - r.min.y), ImGuiCond_Always);
      // ImGui hides what follows "##" but hashes it into the window's identity, so two windows
      // titled "Stats" stay apart as "Stats##gui1" and "Stats##gui2".
      const std::string name = c.text + "##gui" + std::to_string(c.windowId);
      ImGui::Begin(name.c_str(), nullptr, kWindowFlags);
      openWindow = c.windowId;
      continue;
    }
    if (c.windowId != openWindow) closeWindow();
    ImDrawList& list = openWindow >= 0 ? *ImGui::GetWindowDrawList() : *ImGui::GetBackgroundDrawList();
    if (c.type == GuiCommandType::Label) {
      drawLabel(list, c, scale);
    } else if (c.texture && textures) {
      const Placement r = placed(c.rect, scale);
      const auto name = static_cast<intptr_t>(textures(uiTextureSource(c.texture)));
      // Texture rows run bottom to top; ImGui's first uv is the top-left corner.
      list.AddImage(reinterpret_cast<ImTextureID>(name), r.min, r.max, ImVec2(0, 1), ImVec2(1, 0), colorOf(c.color));
    }
  }
  // The last window has no later command to close it.
  closeWindow();
}

}  // namespace engine
