// The bike's effects between peers: a host World riding its own bike and a
// second World joined to it over loopback UDP. The sparks and the siren
// follow the owner's buttons on every copy; the indicators blink only where
// the button was pressed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "content/moto/BikeEffectButtons.h"
#include "content/moto/BikeEffects.h"
#include "content/moto/MotoTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/FaiscaSystem.h"
#include "game/moto/MobileButtonHandler.h"
#include "game/moto/SireneController.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::FaiscaSystem;
using Ridcore::SireneController;
namespace Moto = Ridcore::MotoTemplates;
namespace Effects = Ridcore::BikeEffects;
namespace Buttons = Ridcore::BikeEffectButtons;

// One machine of the session: a World with the game content, flat ground and a network manager,
// plus the log its messages land in. The accessors look the bike up again on each call and
// dereference what they find, so call them once the bike has spawned in this world.
struct Peer {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;

  Peer() {
    world->log().addSink(log);
    Ridcore::RegisterGameContent(*world, {});
    Ridcore::testing::AddFlatGround(*world, 200);
    manager = &Ridcore::testing::AddBikeNetwork(*world);
  }

  Transform& bike() const { return world->FindObjectOfType<Ridcore::ControladorDaMoto>()->transform(); }
  FaiscaSystem& sparks() const { return *bike().Find(Effects::kSparks)->gameObject().GetComponent<FaiscaSystem>(); }
  ParticleSystem& emitter() const { return *sparks().ps; }
  SireneController& siren() const { return *bike().Find(Effects::kSiren)->gameObject().GetComponent<SireneController>(); }
  // Works where the bike still has its controls canvas, which is the owner's copy. On a joined
  // peer the canvas is pruned and Find gives null, so the tests press buttons through the host.
  GameObject& button(const char* name) const {
    return bike().Find(Moto::kControlsCanvas)->Find(name)->gameObject();
  }
  // Fires the listeners directly, with no pointer event, so whatever a listener does itself is
  // visible on return.
  void click(const char* name) const { button(name).GetComponent<Button>()->onClick().Invoke(); }
  std::vector<std::shared_ptr<Material>> lenses() const { return LensesOf(bike().gameObject()); }
  bool indicatorsLit() const { return Lit(bike().gameObject()); }

  // Every indicator lens of a bike, front and rear.
  static std::vector<std::shared_ptr<Material>> LensesOf(const GameObject& bike) {
    std::vector<std::shared_ptr<Material>> found;
    for (const MeshRenderer* r : bike.GetComponentsInChildren<MeshRenderer>()) {
      // rfind with position 0 is a prefix test: the name has to begin with "Pisca", not merely
      // contain it.
      if (r->gameObject().name().rfind("Pisca", 0) == 0) found.push_back(r->sharedMaterial());
    }
    return found;
  }
  // Reads the first lens and lets it stand for the rest, which holds while a bike's lenses share
  // one material. A bike with no lenses counts as dark.
  static bool Lit(const GameObject& bike) {
    const auto all = LensesOf(bike);
    return !all.empty() && all.front()->IsKeywordEnabled(Material::kEmissionKeyword);
  }
};

class BikeEffectsPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Joining takes frames on both sides, so the helper is handed step() to advance the two worlds
    // together. A failed ASSERT here keeps the test body from running without a joined client.
    ASSERT_TRUE(Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager,
                                                  [this](int frames) { step(frames); }));
  }
  // The worlds take turns one frame at a time, so none gets more than a frame ahead of another.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      for (Peer* peer : peers) peer->world->step(kFrame);
    }
  }
  // Tests the condition before the first frame and once more after the last, so success on the
  // final frame counts. The default 600 frames are 12 s of world time. The condition can be called
  // twice in the same state, so it must not change anything.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }
  // No effect's callback threw on any peer (a dead handle read by force, say).
  void expectNothingThrew() {
    // Searches errors and nothing milder, so the "write refused" warning that the siren test
    // provokes does not fail it.
    for (Peer* peer : peers) {
      for (const char* what : {"FaiscaSystem", "SireneController", "EmissionToggle", "SirenFlasher", "reference to"}) {
        EXPECT_FALSE(peer->log->contains(what, LogLevel::Error)) << what;
      }
    }
  }

  static constexpr float kFrame = 0.02f;
  Peer host;
  Peer client;
  // Borrowed pointers, and the list that step() walks. A peer added by a test has to be taken out
  // before it is destroyed.
  std::vector<Peer*> peers{&host, &client};
  PointerEventData finger;
};

TEST_F(BikeEffectsPeerTest, TheOwnersSparkButtonHeatsAndCoolsTheCopyOnTheOtherPeer) {
  auto& hold = *host.button(Buttons::kSparksButton).GetComponent<Ridcore::MobileButtonHandler>();
  hold.OnPointerDown(finger);
  ASSERT_TRUE(stepUntil([&] { return client.sparks().buttonPressed.value(); }, 50)) << "the flag reaches the copy";
  // Half heat takes about 3.5 s of holding and nothing is emitted before it, so the limit is 400
  // frames, or 8 s.
  ASSERT_TRUE(stepUntil([&] { return client.emitter().emittedCount() > 20; }, 400)) << "the copy throws sparks";
  EXPECT_GT(client.sparks().temperature, 50.0f);
  // The copy starts heating later, by the time the flag travels. Just above 50 the heat rises by
  // (100 - 50) / 5 = 10 degrees a second, so 5 degrees allow about half a second of delay.
  EXPECT_NEAR(client.sparks().temperature, host.sparks().temperature, 5.0f) << "heated from the same flag";
  EXPECT_GT(client.emitter().emission.rateOverTime, 0.0f);

  hold.OnPointerUp(finger);
  ASSERT_TRUE(stepUntil([&] { return client.emitter().emission.rateOverTime == 0; }, 100)) << "and cools";
  EXPECT_FALSE(client.sparks().buttonPressed.value());
  EXPECT_LE(client.sparks().temperature, 50.0f);
  expectNothingThrew();
}

TEST_F(BikeEffectsPeerTest, ACopyWithoutTheOwnersCanvasNeverReadsAButtonNorThrows) {
  ASSERT_EQ(client.bike().Find(Moto::kControlsCanvas), nullptr) << "the copy's canvas is pruned";
  EXPECT_FALSE(client.sparks().mb.alive());
  // 6 s, longer than a held button needs to reach half heat, so a copy that took itself for
  // pressed would be throwing sparks by now.
  step(300);
  EXPECT_EQ(client.sparks().temperature, 0.0f);
  EXPECT_EQ(client.emitter().emittedCount(), 0u);
  EXPECT_FALSE(client.log->contains("no spark button")) << "only the owner's copy needs a button";
  EXPECT_FALSE(client.log->contains("write refused")) << "the copy never tries to publish";
  expectNothingThrew();
}

TEST_F(BikeEffectsPeerTest, TheSirenSoundsAndFlashesOnEveryPeerAndOnlyTheOwnerSwitchesIt) {
  // Needs all three signs at once: the shared flag, the playing source and the lit lights.
  auto sounding = [](const Peer& p) {
    const SireneController& s = p.siren();
    return s.isSireneActive.value() && s.source->isPlaying() && s.lights->activeSelf();
  };
  host.click(Buttons::kSirenButton);
  EXPECT_TRUE(sounding(host)) << "at once on the owner";
  ASSERT_TRUE(stepUntil([&] { return sounding(client); }, 50));

  // The other peer's copy cannot switch it: refused and logged, nothing changes.
  client.siren().StartStopSirene();
  EXPECT_TRUE(client.log->contains("write refused", LogLevel::Warning));
  // 0.4 s for a change that slipped through to reach the other side.
  step(20);
  EXPECT_TRUE(sounding(host));
  EXPECT_TRUE(sounding(client));

  host.click(Buttons::kSirenButton);
  ASSERT_TRUE(stepUntil([&] { return !client.siren().isSireneActive.value(); }, 50));
  // Checked one by one, because a negated sounding() would pass with just one of the three off. No
  // frame is run after the flag arrives, so sound and lights must follow it within that same
  // frame.
  for (Peer* peer : peers) {
    EXPECT_FALSE(peer->siren().source->isPlaying());
    EXPECT_FALSE(peer->siren().lights->activeSelf());
  }
  expectNothingThrew();
}

TEST_F(BikeEffectsPeerTest, APeerJoiningWhileTheSirenSoundsHearsItAtOnce) {
  host.click(Buttons::kSirenButton);
  // The siren is on well before the third peer connects, so that peer never sees the flag change
  // and has to act on the value its copy arrives with.
  step(5);
  Peer late;
  // Without this, stepUntil would not advance the new world and its join could not finish.
  peers.push_back(&late);
  late.manager->gameObject().GetComponent<NetworkTransport>()->SetConnectionData("127.0.0.1",
                                                                                 host.manager->driver()->localPort());
  ASSERT_TRUE(late.manager->StartClient());
  ASSERT_TRUE(stepUntil([&] { return late.world->FindObjectOfType<Ridcore::ControladorDaMoto>() != nullptr; }));
  step(2);  // the copy starts
  EXPECT_TRUE(late.siren().isSireneActive.value());
  EXPECT_TRUE(late.siren().source->isPlaying());
  EXPECT_TRUE(late.siren().lights->activeSelf());
  // The late peer is a local that dies with this scope, before the fixture does.
  peers.pop_back();
}

TEST_F(BikeEffectsPeerTest, TheIndicatorsBlinkOnlyOnThePeerThatPressedTheButtonAndOnlyOnItsBike) {
  // Another bike parked on the host's ground, of the same template.
  GameObject& parked = *host.world->Instantiate(Moto::kStreetBike, {6, Moto::kWheelRadius, 0}, math::kIdentity);
  step(2);
  ASSERT_EQ(host.lenses().size(), 4u);
  for (const auto& lens : host.lenses()) EXPECT_EQ(lens, host.lenses().front()) << "the four blink together";
  // Emission is switched on the material, so a material shared between bikes would make the parked
  // one blink too.
  EXPECT_NE(Peer::LensesOf(parked).front(), host.lenses().front()) << "each bike has its lamps' own material";

  host.click(Buttons::kBlinkButton);
  EXPECT_TRUE(host.indicatorsLit());
  // 2 s, enough for an on phase, an off phase and part of the next on phase at 0.8 s each.
  for (int frame = 0; frame < 100; ++frame) {
    step();
    EXPECT_FALSE(client.indicatorsLit()) << "frame " << frame;
    EXPECT_FALSE(Peer::Lit(parked)) << "frame " << frame;
  }
  host.click(Buttons::kBlinkButton);
  // The emission keyword stays set through the dark phases, so finding it clear means the blink
  // has ended, not that it is between flashes.
  EXPECT_FALSE(host.indicatorsLit());
}

}  // namespace
