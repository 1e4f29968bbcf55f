// The drive replay of the game executable: the script's bike lines, the
// telemetry cadence, and the bundled demo ridden through the real app.

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "apps/game/DriveScript.h"
#include "apps/game/DriveTelemetry.h"
#include "apps/game/GameApp.h"
#include "content/GameContent.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/EmissionToggle.h"
#include "game/moto/FaiscaSystem.h"
#include "game/moto/SireneController.h"

namespace {

using Ridcore::ControlPad;
using Ridcore::DriveScript;
using Kind = Ridcore::DriveScript::Kind;

// One script mixes a comment line, a blank line, a trailing comment, uneven spacing and two
// actions at the same time, so the checks below cover what the parser skips as well as what it
// keeps.
TEST(DriveScriptTest, ParsesTheBikeActions) {
  DriveScript script;
  std::string error;
  ASSERT_TRUE(DriveScript::Parse("# a ride\n"
                                 "0.5 press throttle\n"
                                 "\n"
                                 "1   joystick -0.6 0.25   # lean left\n"
                                 "2.5 joystick release\n"
                                 "2.5 release throttle\n"
                                 "3   scheme buttons\n"
                                 "4   end\n",
                                 script, error))
      << error;
  const auto& a = script.actions();
  // Eight lines go in and six actions come out: the comment line and the blank one leave nothing
  // behind.
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[0].kind, Kind::Press);
  EXPECT_EQ(a[0].control, ControlPad::Control::Throttle);
  EXPECT_DOUBLE_EQ(a[0].time, 0.5);
  EXPECT_EQ(a[1].kind, Kind::Joystick);
  EXPECT_FLOAT_EQ(a[1].deflection.x, -0.6f);
  EXPECT_FLOAT_EQ(a[1].deflection.y, 0.25f);
  // Line numbers start at 1 and count skipped lines too: the joystick line is the second action
  // but the fourth line of the text. Error messages use the same numbering.
  EXPECT_EQ(a[1].line, 4);
  // This action and the next share time 2.5. Equal times are accepted, and the actions keep the
  // order they were written in.
  EXPECT_EQ(a[2].kind, Kind::JoystickRelease);
  EXPECT_EQ(a[3].kind, Kind::Release);
  EXPECT_EQ(a[4].kind, Kind::Scheme);
  EXPECT_FALSE(a[4].joystickScheme);
  EXPECT_EQ(a[5].kind, Kind::End);
}

// A faulty script line and a fragment that the parser's message about it has to contain.
struct BadLine {
  const char* text;
  const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the script line as the
// parameter, instead of the raw bytes of the two pointers.
void PrintTo(const BadLine& b, std::ostream* os) { *os << '"' << b.text << '"'; }

class DriveScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(DriveScriptErrorTest, NamesTheLineAndTheReason) {
  DriveScript script;
  std::string error;
  EXPECT_FALSE(DriveScript::Parse(std::string("0 press throttle\n") + GetParam().text, script, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The nan case matters because the standard number parsers accept that word, and every ordering
// comparison with the result is false, so a plain check for a negative or decreasing time would
// let it through. Pressing the joystick is refused because it has actions of its own, with a
// deflection or a release.
INSTANTIATE_TEST_SUITE_P(Lines, DriveScriptErrorTest,
                         ::testing::Values(BadLine{"soon press brake", "time"},
                                           BadLine{"-1 press brake", "time"},
                                           BadLine{"nan press brake", "time"},
                                           BadLine{"1 press clutch", "throttle"},
                                           BadLine{"1 press joystick", "throttle"},
                                           BadLine{"1 joystick 2 0", "deflection"},
                                           BadLine{"1 joystick 0.5", "deflection"},
                                           BadLine{"1 scheme keyboard", "joystick or buttons"},
                                           BadLine{"1 end now", "end"},
                                           BadLine{"1 screenshot", "file name"},
                                           BadLine{"1 screenshot a.png b.png", "file name"},
                                           BadLine{"1 fly", "unknown"}));

// A plain TEST can share the fixture's name: the parameterised cases are registered under the
// prefix Lines/, so the two suites stay apart.
TEST(DriveScriptErrorTest, TimesMustNotGoBackwards) {
  DriveScript script;
  std::string error;
  EXPECT_FALSE(DriveScript::Parse("2 press throttle\n1 release throttle\n", script, error));
  EXPECT_NE(error.find("line 2"), std::string::npos);
}

TEST(DriveTelemetryTest, OneLineEachHalfSecondOfGameTime) {
  // No content is registered and no scene is loaded, so the samples have to cope with a world that
  // has no bike.
  engine::World world;
  Ridcore::DriveTelemetry telemetry;
  std::vector<std::string> lines;
  for (int i = 0; i < 120; ++i) {  // 2 s at 60 frames per second
    world.step(1.0 / 60);
    if (auto line = telemetry.sample(world)) lines.push_back(*line);
  }
  // Lines are due at 0.5, 1, 1.5 and 2 s, with none at the start. The fourth falls on the very
  // last step, so a cadence one frame late would give only three.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("t=0.50", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("no bike"), std::string::npos);
}

// A line tells the bike's signed speed along its heading, its place and
// heading, and names the scene on the first line after each change.
TEST(DriveTelemetryTest, ALineCarriesSignedSpeedPlaceHeadingAndTheSceneOnChange) {
  engine::World world;
  Ridcore::RegisterGameContent(world, {});
  world.scenes().LoadScene(Ridcore::BikeTestScene::kName);
  for (int i = 0; i < 3; ++i) world.step(1.0 / 60);
  Ridcore::ControladorDaMoto* bike = Ridcore::ControladorDaMoto::Owner(world);
  ASSERT_NE(bike, nullptr);
  Ridcore::DriveTelemetry telemetry;
  // Unlike sample(), line() does not wait for the half second: the call right after this one, with
  // no step between, gives a full line too.
  const std::string first = telemetry.line(world);
  EXPECT_NE(first.find(std::string(" scene=") + Ridcore::BikeTestScene::kName), std::string::npos) << first;
  EXPECT_EQ(telemetry.line(world).find("scene="), std::string::npos) << "named once per change";

  // A heading of 90 degrees faces +x, so a velocity of -3 along x gives a signed speed of -3. The
  // world is not stepped before the line is read, so physics cannot change these values first.
  bike->transform().SetPositionAndRotation({12.5f, 0.32f, -7.25f}, engine::math::Euler(0, 90, 0));
  bike->rb->setVelocity({-3, 0, 0});  // backwards along +x
  const std::string line = telemetry.line(world);
  float speed = 0, x = 0, z = 0, heading = 0;
  const size_t at = line.find(" x=");
  ASSERT_NE(at, std::string::npos) << line;
  // The starred time is read but not counted, so one conversion is expected. The place and heading
  // are scanned separately from " x=", which skips whatever fields lie between.
  ASSERT_EQ(std::sscanf(line.c_str(), "t=%*f speed=%f", &speed), 1) << line;
  ASSERT_EQ(std::sscanf(line.c_str() + at, " x=%f z=%f heading=%f", &x, &z, &heading), 3) << line;
  EXPECT_NEAR(speed, -3, 0.01f);
  EXPECT_NEAR(x, 12.5f, 0.01f);
  EXPECT_NEAR(z, -7.25f, 0.01f);
  EXPECT_NEAR(heading, 90, 0.1f);

  world.scenes().LoadScene(0);  // the loading scene
  world.step(1.0 / 60);
  const std::string loading = world.scenes().activeScene()->name();
  ASSERT_NE(loading, Ridcore::BikeTestScene::kName);
  EXPECT_NE(telemetry.line(world).find(" scene=" + loading), std::string::npos);
}

// A drive run keeps its preferences in memory unless --prefs names a file;
// any other run uses the player's file.
TEST(GameOptionsTest, ADriveRunUsesAFreshStoreInMemoryUnlessPrefsNamesOne) {
  struct Case {
    std::vector<std::string> args;
    std::string path;  // empty: the player's own file
  };
  for (const Case& c : {Case{{"--drive", "demo.drive"}, ":memory:"},
                        Case{{"--drive", "demo.drive", "--prefs", "/tmp/p.db"}, "/tmp/p.db"},
                        Case{{"--prefs", "/tmp/p.db"}, "/tmp/p.db"}, Case{{}, ""}}) {
    const Ridcore::ParsedOptions parsed = Ridcore::ParseGameOptions(c.args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(Ridcore::PrefsPathFor(parsed.options), c.path) << c.args.size() << " arguments";
  }
}

// The bundled demo through the real app: the scene loads, the script drives
// the on-screen controls, and the telemetry shows the bike riding, shifting,
// leaning both ways and lifting a wheelie before the script ends the game.
TEST(DriveReplayTest, TheDemoRidesTheTestSceneAndEnds) {
  Ridcore::GameApp app(Ridcore::gametest::ScriptedRun("BikeTest", "demo.drive"));
  // The telemetry goes to standard output, so the capture has to start before the run.
  testing::internal::CaptureStdout();
  const int code = app.run();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_LT(app.world().time().time(), 30);

  std::istringstream in(out);
  std::string line;
  // The extremes start at 0, so the roll limits below can only be met by samples that lean to each
  // side.
  int samples = 0;
  float topSpeed = 0;
  float minRoll = 0;
  float maxRoll = 0;
  float maxPitch = 0;
  int topGear = 0;
  bool wheelie = false;
  while (std::getline(in, line)) {
    float t, speed, ratio, roll, pitch;
    int gear, onWheelie, airborne;
    // Only lines with all eight fields, in this order, count as samples; headers and lines without
    // a bike are passed over. Renaming or reordering a field in the telemetry would leave samples
    // at 0 and fail the first check below.
    if (std::sscanf(line.c_str(), "t=%f speed=%f gear=%d ratio=%f roll=%f pitch=%f wheelie=%d airborne=%d", &t, &speed,
                    &gear, &ratio, &roll, &pitch, &onWheelie, &airborne) != 8)
      continue;
    ++samples;
    topSpeed = std::max(topSpeed, speed);
    topGear = std::max(topGear, gear);
    minRoll = std::min(minRoll, roll);
    maxRoll = std::max(maxRoll, roll);
    maxPitch = std::max(maxPitch, pitch);
    wheelie = wheelie || onWheelie == 1;
  }
  // At two lines a second, 40 samples mean about 20 s with a bike, while the 30 s limit above
  // leaves room for about 60.
  EXPECT_GE(samples, 40);
  EXPECT_GT(topSpeed, 20);
  EXPECT_GE(topGear, 4);
  EXPECT_LT(minRoll, -15);
  EXPECT_GT(maxRoll, 15);
  EXPECT_GT(maxPitch, 5);
  EXPECT_TRUE(wheelie);
}

// The on-foot script through the real app: with no bike, the pad presses
// the on-foot HUD; the character walks off, flies and aims before the end.
TEST(DriveReplayTest, TheOnFootScriptWalksTheOnFootSceneAndEnds) {
  Ridcore::GameApp app(Ridcore::gametest::ScriptedRun("OnFootTest", "onfoot.drive"));
  testing::internal::CaptureStdout();
  const int code = app.run();
  // The text is not needed, but the capture still has to be ended: GoogleTest allows one at a
  // time, and the next test starts its own.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_LT(app.world().time().time(), 30);
  const engine::GameObject* character = app.world().Find("Personagem");
  ASSERT_NE(character, nullptr);
  // The distance is measured from the world's origin, height included, not from where the
  // character started.
  EXPECT_GT(engine::math::Magnitude(character->transform().position()), 20) << "it went somewhere";
}

// The effects script through the real app: the touches reach the bike's
// own buttons, so it threw sparks and left its siren and indicators on.
TEST(DriveReplayTest, TheEffectsScriptHoldsTheSparksAndSwitchesTheSirenAndTheIndicators) {
  Ridcore::GameApp app(Ridcore::gametest::ScriptedRun("BikeTest", "effects.drive"));
  testing::internal::CaptureStdout();
  const int code = app.run();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  // The app is still in scope after run() returns, so the objects can be examined in the state the
  // script left them.
  const auto* sparks = app.world().FindObjectOfType<Ridcore::FaiscaSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_GT(sparks->ps->emittedCount(), 100u);
  EXPECT_FALSE(sparks->buttonPressed.value()) << "released before the end";
  const auto* siren = app.world().FindObjectOfType<Ridcore::SireneController>();
  ASSERT_NE(siren, nullptr);
  EXPECT_TRUE(siren->isSireneActive.value());
  // The flag shows that the touch arrived; the audio source shows that the sound was really
  // started.
  EXPECT_TRUE(siren->source->isPlaying());
  const auto* blink = app.world().FindObjectOfType<Ridcore::EmissionToggle>();
  ASSERT_NE(blink, nullptr);
  EXPECT_TRUE(blink->isEmitting);
}

}  // namespace
