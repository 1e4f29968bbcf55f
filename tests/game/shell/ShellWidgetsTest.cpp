/*
 * Checks the small shell widgets: the frame-rate window, the link buttons and the scene switch.
 * The fixture replaces the application's URL opener with one that records into a list, so link
 * tests compare that list and no browser is started. The frame-rate tests step game time at a
 * chosen frame length and read both the component's text and the GUI commands drawn in the last
 * pass. Objects that may be destroyed during a test are watched through handles, which turn false
 * once the object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/CurrentCulture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/shell/FPSDisplay.h"
#include "game/shell/OpenLink.h"
#include "game/shell/OpenURLButton.h"
#include "game/shell/TrocarCena.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

using engine::Vec4;

struct ShellWidgetsTest : ::testing::Test, testing::TestWorld {
  std::vector<std::string> opened;

  ShellWidgetsTest() {
    world.application().setUrlOpener([this](const std::string& url) { opened.push_back(url); });
  }

  // The label the frame-rate window drew in the last GUI pass.
  std::string windowLabel() {
    // Returns the first label of window 0, so just one frame-rate window may be alive when this is
    // called. The fallback text matches no expected rate.
    for (const engine::GuiCommand& c : world.system<engine::Gui>().commands()) {
      if (c.type == engine::GuiCommandType::Label && c.windowId == 0) return c.text;
    }
    return "<none>";
  }
};

TEST_F(ShellWidgetsTest, TheFrameRateWindowShowsTheRateInItsBandColour) {
  struct Case {
    double frameTime;
    int decimals;
    const char* text;
    Vec4 colour;
  };
  // The bands are not in traffic-light order: 32 and 60 are green, 12.5 and 20 are red, and 10 and
  // below are yellow. Decimals are limited to 0 to 10, so 12 prints ten and -1 prints none. A
  // frame of 1/64 s is exact in binary, which keeps the ten zeros free of rounding noise.
  const Case cases[] = {
      {1.0 / 60, 1, "60,0", FPSDisplay::kGreen},  {1.0 / 32, 1, "32,0", FPSDisplay::kGreen},
      {0.05, 1, "20,0", FPSDisplay::kRed},         {0.08, 1, "12,5", FPSDisplay::kRed},
      {0.1, 1, "10,0", FPSDisplay::kYellow},       {0.125, 1, "8,0", FPSDisplay::kYellow},
      {1.0 / 64, 12, "64,0000000000", FPSDisplay::kGreen},  // at most ten decimals
      {1.0 / 64, -1, "64", FPSDisplay::kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::GameObject& object = world.CreateGameObject("FPS");
    auto& fps = object.AddComponent<FPSDisplay>();
    fps.nbDecimal = c.decimals;
    frame(c.frameTime);
    EXPECT_EQ(fps.text(), "NaN") << "the first sample has no frames";
    EXPECT_EQ(fps.color(), FPSDisplay::kYellow);
    // The target is relative because the game clock keeps running from one case to the next.
    runUntilGameTime(world.time().time() + 1.2, c.frameTime);
    EXPECT_EQ(fps.text(), c.text);
    EXPECT_EQ(fps.color(), c.colour);
    EXPECT_EQ(windowLabel(), c.text) << "the window shows the sample";
    world.Destroy(object);
    // The destroyed window must be gone from the GUI pass before the next case looks for the first
    // label.
    frame(c.frameTime);
  }
}

TEST_F(ShellWidgetsTest, FramesAtTimeScaleZeroMakeOneSampleNotANumber) {
  auto& fps = world.CreateGameObject("FPS").AddComponent<FPSDisplay>();
  runUntilGameTime(1.2);
  ASSERT_EQ(fps.text(), "60,0");
  world.time().setTimeScale(0);
  // Counted frames are needed here: at scale 0 the game clock stands still and runUntilGameTime
  // would spin up to its frame limit.
  frames(5);
  world.time().setTimeScale(1);
  // Just over half a second takes in the spoiled sample and stops before the next one replaces it
  // with 60,0.
  runUntilGameTime(world.time().time() + 0.51);
  EXPECT_EQ(fps.text(), "NaN");
  EXPECT_EQ(fps.color(), FPSDisplay::kYellow);
  runUntilGameTime(world.time().time() + 0.5);
  EXPECT_EQ(fps.text(), "60,0");
  engine::SetCurrentCulture(world, engine::Culture("en-US"));
  runUntilGameTime(world.time().time() + 0.5);
  EXPECT_EQ(fps.text(), "60.0") << "the culture's decimal separator";
}

TEST_F(ShellWidgetsTest, ALinkButtonOpensOnceHidesAtOnceAndNeverComesBack) {
  engine::GameObject& object = world.CreateGameObject("Avaliar");
  auto& button = object.AddComponent<engine::Button>();
  auto& link = object.AddComponent<OpenURLButton>();
  link.url = "https://ridcore.example/avaliar";
  frame();
  engine::Handle<engine::GameObject> alive(&object);

  button.onClick().Invoke();
  EXPECT_EQ(opened, std::vector<std::string>{"https://ridcore.example/avaliar"});
  EXPECT_EQ(prefs.GetInt(std::string(PrefKeys::kButtonClickedPrefix) + "Avaliar", 0), 1);
  // Fatal on purpose, since the lines below still use references into this object.
  ASSERT_TRUE(alive) << "destroyed at the end of the frame";
  EXPECT_FALSE(object.activeSelf()) << "hidden before it goes, so it never shows again";
  button.onClick().Invoke();
  EXPECT_EQ(opened.size(), 1u) << "the handler was removed";
  frame();
  EXPECT_FALSE(alive);

  // Any later button with that name removes itself at creation; another name stays.
  engine::Handle<engine::GameObject> again(&world.CreateGameObject("Avaliar"));
  again->AddComponent<OpenURLButton>();
  // Checked without stepping a frame: the stored click has to hide the object while the component
  // is being added.
  EXPECT_FALSE(again->activeSelf());
  engine::Handle<engine::GameObject> other(&world.CreateGameObject("Site"));
  other->AddComponent<OpenURLButton>();
  frame();
  EXPECT_FALSE(again);
  EXPECT_TRUE(other);
  EXPECT_TRUE(other->activeSelf());
}

TEST_F(ShellWidgetsTest, OpenLinkOpensOnlyWebLinks) {
  auto& link = world.CreateGameObject("Links").AddComponent<OpenLink>();
  link.OpenURL("https://ridcore.example/");
  link.OpenURL("file:///etc/passwd");
  link.OpenURL("");
  EXPECT_EQ(opened, std::vector<std::string>{"https://ridcore.example/"});
}

TEST_F(ShellWidgetsTest, TheSceneSwitchLoadsThePlaySceneWhateverItsFieldHolds) {
  scene(0, [](engine::World& w) {
    auto& sw = w.CreateGameObject("Trocar").AddComponent<TrocarCena>();
    // Names the scene that is already loaded. If the switch followed this field, scene 3 would not
    // be built and the flag would stay false.
    sw.NomeDaCena = "Cena0";
  });
  bool built = false;
  world.scenes().registerScene(3, SceneIds::kPlayByName, [&built](engine::World&) { built = true; });
  load(0);
  world.FindObjectOfType<TrocarCena>()->SwitchScene();
  frame();
  EXPECT_TRUE(built);
  EXPECT_EQ(world.scenes().activeScene()->name(), SceneIds::kPlayByName);
}

}  // namespace
}  // namespace Ridcore
