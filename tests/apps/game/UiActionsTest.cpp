/*
 * Checks the script lines that work the user interface, first as parsed actions and then played
 * against a small canvas. The fixture builds a hidden panel with a button, and a text field beside
 * it; `play` then parses a script and alternates between applying the due lines and stepping the
 * world. A callback after each step lets a test change the scene while the script is waiting.
 * Results are read from the click count, the field's text and focus, and the captured log.
 */
#include "apps/game/UiActions.h"

#include <gtest/gtest.h>

#include <string>

#include "apps/game/ControlPad.h"
#include "apps/game/DriveScript.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Ridcore {
namespace {

TEST(UiActionsParse, AcceptsTheMenuStepsAndExplainsMistakes) {
  DriveScript script;
  std::string error;
  ASSERT_TRUE(DriveScript::Parse("0 wait shown Canvas/Popup\n"
                                 "0 tap Canvas/Popup/Ok   # accept\n"
                                 "0.5 type Canvas/Nome Piloto  Zé\n"
                                 "1 wait scene 2\n"
                                 "1 wait scene Menu\n"
                                 "1 wait gone Canvas/Popup\n"
                                 "2 press throttle\n",
                                 script, error))
      << error;
  // All seven lines are in the script's own list, where interface steps have the kind `Ui`. Their
  // details sit in a second list of six, which leaves out the throttle press, so the two lists
  // have different indexes.
  ASSERT_EQ(script.actions().size(), 7u);
  EXPECT_EQ(script.actions()[1].kind, DriveScript::Kind::Ui);
  const auto& ui = script.uiActions().actions();
  ASSERT_EQ(ui.size(), 6u);
  EXPECT_EQ(ui[1].kind, UiActions::Kind::Tap);
  EXPECT_EQ(ui[1].path, "Canvas/Popup/Ok");
  EXPECT_EQ(ui[2].text, "Piloto Zé") << "words joined by single spaces";
  // The scene is kept as text, which lets a script name it by number or by name.
  EXPECT_EQ(ui[3].scene, "2");
  EXPECT_EQ(ui[4].scene, "Menu");
  EXPECT_EQ(ui[5].kind, UiActions::Kind::WaitGone);

  for (const char* bad : {"0 tap", "0 tap a b", "0 type Canvas/Nome", "0 wait", "0 wait scene", "0 wait for 2"}) {
    EXPECT_FALSE(DriveScript::Parse(bad, script, error)) << bad;
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
}

// An 800 x 600 screen with a hidden panel holding a button, and a text field.
struct UiActionsTest : ::testing::Test {
  engine::World world;
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  engine::GameObject* panel = nullptr;
  engine::InputField* field = nullptr;
  int clicks = 0;

  UiActionsTest() {
    world.log().addSink(log);
    world.system<engine::EventSystem>();
    engine::InputDriver(world).setScreenSize(800, 600);
    engine::Transform& canvas = engine::RectTransform::Create(world, "Canvas").gameObject().AddComponent<engine::Canvas>().transform();
    engine::RectTransform& p = element("Painel", canvas, {400, 400});
    panel = &p.gameObject();
    engine::RectTransform& ok = element("Ok", p.transform(), {50, 50});
    ok.gameObject().AddComponent<engine::Button>().onClick().AddListener([this] { ++clicks; });
    engine::RectTransform& f = element("Nome", canvas, {400, 100});
    field = &f.gameObject().AddComponent<engine::InputField>();
    field->setText("Guest");
    // Hidden last, once its button is in place. The button is then not shown either, although it
    // was never deactivated itself.
    panel->SetActive(false);
  }
  engine::RectTransform& element(const std::string& name, engine::Transform& parent, engine::Vec2 centre) {
    engine::RectTransform& rect = engine::RectTransform::Create(world, name, &parent);
    // Both anchors sit in the parent's lower left corner, so positions count from there. With
    // centred pivots the 100 x 60 panel at (400, 400) starts at (350, 370), which puts its button,
    // at (50, 50) inside it, at (400, 420) on the screen.
    rect.setAnchors({0, 0}, {0, 0});
    rect.setSizeDelta({100, 60});
    rect.setAnchoredPosition(centre);
    rect.gameObject().AddComponent<engine::Image>();
    return rect;
  }
  // Plays the script frame by frame, as the game does, for at most `frames` frames.
  void play(const std::string& text, int frames, const std::function<void(int)>& each = {}) {
    DriveScript script;
    std::string error;
    // A failed ASSERT here leaves only `play`; the calling test carries on with its own checks.
    ASSERT_TRUE(DriveScript::Parse(text, script, error)) << error;
    ControlPad pad(world);
    for (int i = 0; i < frames && !script.ended(); ++i) {
      // The lines due are applied before the step, so the step processes their input, and the
      // callback then sees the result. What the callback changes in frame 30 reaches the script in
      // frame 31.
      script.applyDue(world.time().time(), world, pad);
      world.step(1.0 / 60);
      if (each) each(i);
    }
  }
};

TEST_F(UiActionsTest, AWaitHoldsBackTheLinesAfterItUntilItsObjectIsShownOrGone) {
  // Frames 0 to 29 must bring no click, as the first wait holds back both taps. The panel shown at
  // frame 30 releases them, and hiding it at frame 60 releases the tap on the field, which must
  // not have the focus before that.
  play("0 wait shown Canvas/Painel/Ok\n0 tap Canvas/Painel/Ok\n0 tap Canvas/Painel/Ok\n"
       "0 wait gone Canvas/Painel\n0 tap Canvas/Nome\n0 end\n",
       200, [this](int frame) {
    if (frame == 30) panel->SetActive(true);
    if (frame == 60) {
      EXPECT_FALSE(field->isFocused());
      panel->SetActive(false);
    }
    if (frame < 30) {
      EXPECT_EQ(clicks, 0);
    }
  });
  EXPECT_EQ(clicks, 2) << "two taps, one after the other";
  EXPECT_TRUE(field->isFocused()) << "tapped once the panel was gone";
}

TEST_F(UiActionsTest, TypingSelectsTheFieldReplacesItsTextAndEndsTheEdit) {
  std::string ended;
  // The listener records the text handed over when editing ends, which proves that the edit was
  // completed and not just that the field's text was replaced.
  field->onEndEdit().AddListener([&ended](const std::string& text) { ended = text; });
  play("0 type Canvas/Nome Piloto Zé\n0 end\n", 100);
  EXPECT_EQ(field->text(), "Piloto Zé");
  EXPECT_EQ(ended, "Piloto Zé");
  EXPECT_FALSE(field->isFocused());
}

TEST_F(UiActionsTest, AMissingObjectOrAWaitThatIsNeverMetEndsTheScriptWithAnError) {
  // Twenty frames are a third of a second, far short of the `end` at 5, so the error must come
  // from the tap itself: it does not wait for the hidden button.
  play("0 tap Canvas/Painel/Ok\n5 end\n", 20);
  EXPECT_TRUE(log->contains("line 1: no UI object shown at Canvas/Painel/Ok", engine::LogLevel::Error));

  DriveScript script;
  std::string error;
  ASSERT_TRUE(DriveScript::Parse("0 wait scene 3\n0 tap Canvas/Nome\n", script, error));
  ControlPad pad(world);
  int frames = 0;
  // Steps of 0.1 s let game time pass quickly up to the point where the wait gives up. The limit
  // of 10000 frames, or 1000 s, keeps a wait that never ends from hanging the test, and the check
  // of `ended()` below tells the two outcomes apart.
  while (!script.ended() && frames < 10000) {
    script.applyDue(world.time().time(), world, pad);
    world.step(0.1);
    ++frames;
  }
  EXPECT_TRUE(script.ended());
  EXPECT_TRUE(log->contains("gave up waiting for scene 3", engine::LogLevel::Error));
  EXPECT_FALSE(field->isFocused()) << "the lines after the failed wait never ran";
}

}  // namespace
}  // namespace Ridcore
