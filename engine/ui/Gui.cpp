/*
 * Records GUI calls as commands and lets windows be dragged. Window sets the current window while
 * its draw function runs; during that time add() shifts and clips what is drawn, and DragWindow
 * adds pointer movement to the window's result. Drag state is kept per window id between passes,
 * so an id must stay the same from frame to frame.
 */
#include "engine/ui/Gui.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

bool isEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

Rect offset(const Rect& r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

}  // namespace

// A Gui made inside a GUI pass (its first use) joins that pass as it is.
Gui::Gui(World& world) : input_(world.system<Input>()) {}

// The drags are left alone, since a drag spans many passes.
void Gui::onGUIBegin() {
  commands_.clear();
  color_ = {1, 1, 1, 1};
  window_ = nullptr;
}

int Gui::screenWidth() const { return input_.screen().width(); }
int Gui::screenHeight() const { return input_.screen().height(); }

// Flips y: on a screen 1080 high, 1000 from the bottom becomes 80 from the top.
Vec2 Gui::toGui(Vec2 screen) const { return {screen.x, static_cast<float>(screenHeight()) - screen.y}; }

bool Gui::pointerById(int id, Pointer& out) const {
  if (id == -1) {
    out = {-1, toGui(input_.mousePosition()), input_.GetMouseButtonDown(0), input_.GetMouseButton(0)};
    // The release frame still counts, so a drag gets the last movement.
    return out.held || input_.GetMouseButtonUp(0);
  }
  for (int i = 0; i < input_.touchCount(); ++i) {
    const Touch& t = input_.GetTouch(i);
    if (t.fingerId != id) continue;
    out = {id, toGui(t.position), t.phase == TouchPhase::Began, !isEnd(t.phase)};
    return true;
  }
  return false;
}

bool Gui::primaryPointer(Pointer& out) const {
  if (input_.touchCount() > 0) return pointerById(input_.GetTouch(0).fingerId, out);
  return pointerById(-1, out);
}

// The returned reference holds only until the next add(), which may reallocate the list.
GuiCommand& Gui::add(GuiCommandType type, const Rect& rect) {
  GuiCommand c;
  c.type = type;
  c.rect = rect;
  c.color = color_;
  if (window_) {
    c.rect = offset(rect, window_->rect.position());
    c.windowId = window_->id;
    c.clipped = true;
    c.clip = window_->rect;
  }
  commands_.push_back(std::move(c));
  return commands_.back();
}

Rect Gui::Window(int id, const Rect& rect, const std::function<void(int)>& draw, const std::string& title) {
  OpenWindow* outer = window_;
  // With no current window, the frame is recorded in screen coordinates and unclipped, even when
  // windows are nested.
  window_ = nullptr;
  GuiCommand& frame = add(GuiCommandType::Window, rect);
  // Filled in before draw runs, because commands added there may invalidate `frame`.
  frame.windowId = id;
  frame.text = title;
  frame.style = skin_.window;

  OpenWindow open{id, rect, {0, 0}};
  window_ = &open;
  if (draw) draw(id);
  window_ = outer;
  return offset(rect, open.moved);
}

void Gui::DragWindow(const Rect& area) {
  if (!window_) return;
  WindowDrag& drag = drags_[window_->id];
  Pointer pointer;
  if (drag.active) {
    if (pointerById(drag.pointerId, pointer)) {
      // Only the returned rectangle moves: if x is 100 and the pointer goes from 150 to 170,
      // Window returns 120, while this pass still draws at 100.
      window_->moved += pointer.position - drag.last;
      drag.last = pointer.position;
    }
    // A touch that is gone leaves `pointer` at its default, not held, so the drag ends then too.
    if (!pointer.held) drag.active = false;
    return;
  }
  if (!primaryPointer(pointer) || !pointer.pressed) return;
  // For a window at (100, 50) sized 200 by 100, the area (0, 0, 1000, 20) gives a handle at (100,
  // 50) sized 200 by 20.
  const Rect handle = Rect::Intersection(offset(area, window_->rect.position()), window_->rect);
  if (!handle.Contains(pointer.position)) return;
  drag = {true, pointer.id, pointer.position};
}

void Gui::Label(const Rect& rect, const std::string& text, const GuiStyle& style) {
  GuiCommand& c = add(GuiCommandType::Label, rect);
  c.text = text;
  c.style = style;
  c.color = c.color * style.textColor;
}

void Gui::DrawTexture(const Rect& rect, const TextureRef& texture) {
  GuiCommand& c = add(GuiCommandType::Texture, rect);
  c.texture = texture;
}

}  // namespace engine
