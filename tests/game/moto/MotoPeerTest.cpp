// A host World with its own bike and a second World joined to it over
// loopback UDP: what the other peer's copy of the bike shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/city/Minimap.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/AudioSystem.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/session/Console.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::ControladorDaMoto;
namespace Moto = Ridcore::MotoTemplates;

// 28 ASCII letters and a two-byte "é": 30 bytes, cut to the 28 letters.
const std::string kLongName = std::string(28, 'a') + "\xC3\xA9";
const std::string kCutName(28, 'a');

struct Peer {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  Ridcore::Console* console = nullptr;

  Peer() {
    world->log().addSink(log);
    Ridcore::RegisterGameContent(*world, {});
    Ridcore::testing::AddFlatGround(*world, 200);
    console = &world->CreateGameObject("Chat").AddComponent<Ridcore::Console>();
    RectTransform& map = RectTransform::Create(*world, "Minimapa");
    map.gameObject().AddComponent<Ridcore::Minimap>().UserPrefab = Moto::kMinimapMarker;
    manager = &Ridcore::testing::AddBikeNetwork(*world);
  }

  ControladorDaMoto* bike() const { return world->FindObjectOfType<ControladorDaMoto>(); }
  NetworkTransport& transport() const { return *manager->gameObject().GetComponent<NetworkTransport>(); }
};

class MotoPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs(*host.world).SetString("playername", kLongName);
    ASSERT_TRUE(Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager,
                                                  [this](int frames) { step(frames); }));
    hostBike = host.bike();
    copy = client.bike();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.world->step(kFrame);
      client.world->step(kFrame);
    }
  }
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }

  // Degrees the object turned in its parent's frame between two rotations.
  static float Turn(const Quat& before, const Quat& after) { return math::Angle(before, after); }

  static constexpr double kFrame = 0.02;  // one physics step per frame
  Peer host;
  Peer client;
  ControladorDaMoto* hostBike = nullptr;
  ControladorDaMoto* copy = nullptr;
};

TEST_F(MotoPeerTest, TheNameArrivesCutAtAWholeCharacterAndShowsOnThePlateAndMarker) {
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isLocalBike());
  EXPECT_EQ(ControladorDaMoto::Owner(*client.world), nullptr);
  EXPECT_EQ(ControladorDaMoto::Owner(*host.world), hostBike);
  EXPECT_FALSE(Ridcore::simulatesHere(copy->gameObject()));
  EXPECT_TRUE(Ridcore::simulatesHere(hostBike->gameObject()));
  EXPECT_EQ(Ridcore::findLocallyOwned<ControladorDaMoto>(*client.world), nullptr);
  EXPECT_EQ(Ridcore::findLocallyOwned<ControladorDaMoto>(*host.world), hostBike);
  EXPECT_EQ(hostBike->playerName.value().str(), kCutName);
  EXPECT_EQ(copy->playerName.value().str(), kCutName);

  ASSERT_TRUE(copy->NamePlate.alive());
  const Transform* label = copy->NamePlate->transform().GetChild(0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().GetComponent<Text>()->text(), kCutName);
  EXPECT_TRUE(copy->NamePlate->transform().IsChildOf(copy->transform()));
  EXPECT_FALSE(hostBike->NamePlate.alive());  // the owner shows no plate of its own

  ASSERT_TRUE(copy->UserInstance.alive());
  EXPECT_TRUE(copy->isNameSet);
  const Transform* markerLabel = copy->UserInstance->transform().GetChild(0);
  EXPECT_EQ(markerLabel->gameObject().GetComponent<Text>()->text(), kCutName);
}

// The owner's rear wheel spin reaches the copy, whose front rim and rear
// visual wheel turn by deltaAngularVelocity x 180/pi x dt each physics step
// (within 10 % and 0.1 degree: the value changes between ticks).
TEST_F(MotoPeerTest, TheCopysRimAndRearWheelSpinFromTheReplicatedWheelSpin) {
  InputDriver keys(*host.world);
  keys.keyDown(KeyCode::UpArrow);  // the bike's throttle key
  ASSERT_TRUE(stepUntil([&] { return copy->deltaAngularVelocity.value() > 20; }, 300));
  EXPECT_GT(hostBike->deltaAngularVelocity.value(), 20);

  Transform& rim = *copy->motoGeometry.fVisualWheel->transform().GetChild(0);
  Transform& rear = copy->motoGeometry.rVisualWheel->transform();
  const Quat rimBefore = rim.localRotation();
  const Quat rearBefore = rear.localRotation();
  const float spin = copy->deltaAngularVelocity.value();
  const double fixedBefore = client.world->time().fixedTime();
  client.world->step(kFrame);
  const double steps = std::round((client.world->time().fixedTime() - fixedBefore) / 0.02);
  ASSERT_GE(steps, 1);
  const float expected = std::fmod(spin * math::kRad2Deg * 0.02f * static_cast<float>(steps), 360.0f);
  const float folded = expected > 180 ? 360 - expected : expected;
  EXPECT_NEAR(Turn(rimBefore, rim.localRotation()), folded, folded * 0.1f + 0.1f);
  EXPECT_NEAR(Turn(rearBefore, rear.localRotation()), folded, folded * 0.1f + 0.1f);
}

// A non-finite wheel spin is refused where it is written, so the copy never
// turns its wheels by NaN.
TEST_F(MotoPeerTest, ANonFiniteWheelSpinNeverReachesTheCopysTransforms) {
  hostBike->deltaAngularVelocity.setValue(std::nanf(""));
  EXPECT_TRUE(host.log->contains("deltaAngularVelocity", LogLevel::Warning));
  step(10);
  EXPECT_TRUE(std::isfinite(copy->deltaAngularVelocity.value()));
  const Quat rim = copy->motoGeometry.fVisualWheel->transform().GetChild(0)->localRotation();
  const Quat rear = copy->motoGeometry.rVisualWheel->transform().localRotation();
  for (float c : {rim.w, rim.x, rim.y, rim.z, rear.w, rear.x, rear.y, rear.z}) EXPECT_TRUE(std::isfinite(c));
}

// A chat text of two bytes becomes "name: text" on both peers, the sender's
// first; a one-byte text adds nothing.
TEST_F(MotoPeerTest, AChatTextOfTwoBytesReachesBothConsolesAndOneByteDoesNot) {
  const std::string line = kCutName + ": oi";
  hostBike->message.setValue(FixedString512("oi"));
  ASSERT_EQ(host.console->lines().size(), 1u);
  EXPECT_EQ(host.console->lines().back(), line);
  ASSERT_TRUE(stepUntil([&] { return !client.console->lines().empty(); }, 120));
  EXPECT_EQ(client.console->lines().back(), line);

  hostBike->message.setValue(FixedString512("k"));
  ASSERT_TRUE(stepUntil([&] { return copy->message.value().str() == "k"; }, 120));
  step(5);
  EXPECT_EQ(host.console->lines().size(), 1u);
  EXPECT_EQ(client.console->lines().size(), 1u);
}

}  // namespace

// The owner's throttle and cut reach the other peer's copy, which switches
// its own sources from the replicated flags. The copy reads no buttons: its
// own were pruned with its controls, and it neither misses them nor throws
// on them.
TEST_F(MotoPeerTest, TheCopysEngineSoundFollowsTheOwnersButtons) {
  auto* owner = hostBike->GetComponentInChildren<Ridcore::AudioSystem>();
  auto* sound = copy->GetComponentInChildren<Ridcore::AudioSystem>();
  ASSERT_NE(owner, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->forwardBtn.alive() || sound->corteBtn.alive() || sound->wheelieBtn.alive());
  EXPECT_TRUE(owner->forwardBtn.alive() && owner->corteBtn.alive() && owner->wheelieBtn.alive());
  ASSERT_TRUE(stepUntil([&] { return sound->parado->isPlaying(); })) << "idle, from the owner's flag";

  InputDriver keys(*host.world);
  keys.keyDown(KeyCode::UpArrow);  // the throttle button's key
  ASSERT_TRUE(stepUntil([&] { return sound->acelerando->isPlaying() && !sound->parado->isPlaying(); }));
  EXPECT_TRUE(owner->acelerando->isPlaying());
  keys.keyDown(KeyCode::C);  // the cut button's key
  ASSERT_TRUE(stepUntil([&] { return sound->corte->isPlaying(); }));
  EXPECT_FALSE(sound->acelerando->isPlaying());
  keys.keyUp(KeyCode::C);
  ASSERT_TRUE(stepUntil([&] { return sound->acelerando->isPlaying(); })) << "the throttle is still held";
  keys.keyUp(KeyCode::UpArrow);
  ASSERT_TRUE(stepUntil([&] { return sound->reduzindo->isPlaying(); }));
  ASSERT_TRUE(stepUntil([&] { return sound->parado->isPlaying(); }, 300)) << "idle once the owner's sounds ended";

  EXPECT_FALSE(client.log->contains("Som da moto"));
  EXPECT_FALSE(client.log->contains("destroyed"));
}
