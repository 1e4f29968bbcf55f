#pragma once
// The immediate-mode GUI behaviours draw with in OnGUI: world().system<Gui>()
// (made on first use; a renderer reads the record after the frame).
//
// Coordinates are screen pixels from the top-left corner, y down. Each frame
// has one GUI pass; what it draws is recorded as GuiCommands, kept until the
// next pass begins (tests read them after World::step, a renderer draws them).
// The colour returns to white at the start of every pass.
//
// Window(id, rect, draw, title) records the window, then runs `draw(id)`
// with coordinates relative to the window's top-left corner, and returns
// the window's rectangle after this frame's dragging: callers keep the
// result and pass it back next frame. Inside `draw`, DragWindow(area) makes
// `area` (window coordinates, cut to the window) a handle: the primary
// pointer (the first touch, else the left mouse button) pressed on it drags
// the window until released, wherever the pointer goes meanwhile.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"
#include "engine/ui/GuiCommand.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

class Input;
class World;

class Gui : public WorldSystem {
 public:
  explicit Gui(World& world);
  void onGUIBegin() override;

  int screenWidth() const;
  int screenHeight() const;

  Vec4 color() const { return color_; }
  void setColor(Vec4 color) { color_ = color; }
  GuiSkin& skin() { return skin_; }

  Rect Window(int id, const Rect& rect, const std::function<void(int)>& draw, const std::string& title);
  void DragWindow(const Rect& area);
  void Label(const Rect& rect, const std::string& text, const GuiStyle& style);
  void Label(const Rect& rect, const std::string& text) { Label(rect, text, skin_.label); }
  void DrawTexture(const Rect& rect, const TextureRef& texture);

  // What this frame's GUI pass drew, in order.
  const std::vector<GuiCommand>& commands() const { return commands_; }

 private:
  struct Pointer {
    int id = 0;        // finger id, or -1 for the mouse
    Vec2 position;     // GUI coordinates
    bool pressed = false;  // went down this frame
    bool held = false;     // still down (false in the frame it is released)
  };
  struct OpenWindow {
    int id = -1;
    Rect rect;
    Vec2 moved{0, 0};
  };
  struct WindowDrag {
    bool active = false;
    int pointerId = 0;
    Vec2 last{0, 0};
  };

  bool primaryPointer(Pointer& out) const;
  bool pointerById(int id, Pointer& out) const;
  Vec2 toGui(Vec2 screen) const;
  GuiCommand& add(GuiCommandType type, const Rect& rect);

  Input& input_;
  Vec4 color_{1, 1, 1, 1};
  GuiSkin skin_;
  std::vector<GuiCommand> commands_;
  OpenWindow* window_ = nullptr;  // the window whose draw function runs
  std::unordered_map<int, WindowDrag> drags_;
};

}  // namespace engine
