/*
 * Draws one draggable GUI window through whole frames and checks both the commands recorded in a
 * pass and how the window answers touches and the mouse. The drawer issues its window again in
 * each OnGUI and keeps the rectangle it gets back, so that field is the state a drag builds up and
 * the state the tests read. Pointer input uses a bottom-left origin while GUI rectangles use a
 * top-left one, so positions pass through screen() first.
 */
#include "engine/ui/Gui.h"

#include "UiFixture.h"
#include "engine/render/Texture.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Draws a draggable window with a label, the way an on-screen frame-rate display does.
class WindowDrawer : public Behaviour {
 public:
  using Behaviour::Behaviour;
  Rect rect{10, 10, 220, 90};
  Vec4 tint{0, 1, 0, 1};

 protected:
  void OnGUI() override {
    Gui& gui = world().system<Gui>();
    GuiStyle style = gui.skin().label;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = 25;
    style.textColor = {1, 1, 1, 1};
    gui.setColor(tint);
    // Storing the returned rectangle carries a drag into the next frame; without it the window
    // would be issued at its old place again.
    rect = gui.Window(0, rect, [&](int) {
      gui.Label({0, 0, rect.width, rect.height}, "60.0", style);
      // The drag area is as large as the screen, so a press at any point of the window can start a
      // drag.
      gui.DragWindow({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())});
    }, "");
  }
};

struct GuiTest : UiFixture {
  // The base fixture is built first, so world already exists when this initialiser runs.
  WindowDrawer& drawer = world.CreateGameObject("Fps").AddComponent<WindowDrawer>();
  Gui& gui() { return world.system<Gui>(); }
  // Screen point (bottom-left origin) of a GUI point (top-left origin).
  Vec2 screen(Vec2 guiPoint) { return {guiPoint.x, 600 - guiPoint.y}; }
};

}  // namespace

TEST_F(GuiTest, RecordsTheWindowAndItsLabelInScreenPlace) {
  frame();
  const auto& commands = gui().commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].type, GuiCommandType::Window);
  EXPECT_EQ(commands[0].rect, (Rect{10, 10, 220, 90}));
  EXPECT_EQ(commands[1].type, GuiCommandType::Label);
  EXPECT_EQ(commands[1].text, "60.0");
  EXPECT_EQ(commands[1].rect, (Rect{10, 10, 220, 90})) << "window-relative coordinates";
  EXPECT_EQ(commands[1].windowId, 0);
  EXPECT_TRUE(commands[1].clipped);
  EXPECT_EQ(commands[1].style.fontSize, 25);
  EXPECT_EQ(commands[1].color, Vec4(0, 1, 0, 1)) << "white text tinted by the GUI colour";
  frame();
  EXPECT_EQ(gui().commands().size(), 2u) << "each frame records its own pass";
}

TEST_F(GuiTest, WindowIsDraggedByItsDragWindowArea) {
  frame();
  down(0, screen({50, 40}));
  EXPECT_EQ(drawer.rect, (Rect{10, 10, 220, 90})) << "the press alone does not move it";
  move(0, screen({80, 100}));
  // The pointer went from (50, 40) to (80, 100), so the corner moves by (30, 60) from (10, 10).
  EXPECT_EQ(drawer.rect, (Rect{40, 70, 220, 90}));
  move(0, screen({700, 500}));  // the pointer may leave the window while dragging
  EXPECT_EQ(drawer.rect, (Rect{660, 470, 220, 90}));
  // The release position counts as well: 10 further in x takes the window from 660 to 670.
  up(0, screen({710, 500}));
  EXPECT_EQ(drawer.rect, (Rect{670, 470, 220, 90}));
  move(0, screen({10, 10}));  // nothing held any more
  frame();
  EXPECT_EQ(drawer.rect, (Rect{670, 470, 220, 90}));
  EXPECT_EQ(gui().commands()[0].rect, (Rect{670, 470, 220, 90}));
}

TEST_F(GuiTest, PressOutsideTheWindowDoesNotDragIt) {
  frame();
  // The window spans x 10 to 230 and y 10 to 100, so this press misses it even though the drag
  // area is screen-sized.
  down(0, screen({400, 300}));
  move(0, screen({450, 350}));
  up(0, screen({450, 350}));
  EXPECT_EQ(drawer.rect, (Rect{10, 10, 220, 90}));
}

TEST_F(GuiTest, MouseDragsTheWindowWithoutTouches) {
  frame();
  input.mouseMoved(screen({20, 20}));
  input.mouseButtonDown(0);
  frame();
  input.mouseMoved(screen({30, 25}));
  frame();
  input.mouseButtonUp(0);
  frame();
  // The mouse moved by (10, 5) between press and release, which takes (10, 10) to (20, 15).
  EXPECT_EQ(drawer.rect, (Rect{20, 15, 220, 90}));
}

TEST_F(GuiTest, TexturesAndColourAreRecordedAndTheColourResetsEachPass) {
  auto crosshair = std::make_shared<Texture>(32, 32, "crosshair");
  frame();
  Gui& g = gui();
  EXPECT_EQ(g.screenWidth(), 800);
  EXPECT_EQ(g.screenHeight(), 600);
  EXPECT_EQ(g.color(), Vec4(0, 1, 0, 1)) << "set by the drawer in this pass";
  // Called after the frame, so the texture joins the commands of the pass that just ran.
  g.setColor({1, 0, 0, 0.5f});
  g.DrawTexture({384, 284, 32, 32}, crosshair);
  EXPECT_EQ(g.commands().back().type, GuiCommandType::Texture);
  EXPECT_EQ(g.commands().back().texture, crosshair);
  EXPECT_EQ(g.commands().back().color, Vec4(1, 0, 0, 0.5f));
  // With the drawer off nothing sets a colour, so the white seen below comes from the reset at the
  // start of a pass.
  drawer.setEnabled(false);
  frame();
  EXPECT_EQ(g.color(), Vec4(1, 1, 1, 1));
  EXPECT_TRUE(g.commands().empty());
}
