#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BikeScene.h"
#include "content/moto/BikeAssists.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ProceduralClips.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "game/moto/AtivarParticulasPorTempo.h"
#include "game/moto/DORMINOGRAU.h"
#include "game/moto/MotoDrift.h"

using namespace engine;
using mototest::BikeScene;
using Control = Ridcore::ControlPad::Control;
using Ridcore::AtivarParticulasPorTempo;
using Ridcore::DORMINOGRAU;
using Ridcore::MotoDrift;
namespace BikeAssists = Ridcore::BikeAssists;

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// A small stage: a floor (top at `floorTop`, ending at z = `floorEnd`), a
// 100 kg cart on three wheel colliders (two in front, one behind on the
// centre line, so its brake does not turn the cart) and the drift on it
// with the component's default settings.
class DriftCart {
 public:
  explicit DriftCart(float floorTop = 0, float floorEnd = 200) {
    world.log().addSink(log);
    GameObject& floor = world.CreateGameObject("Chao");
    floor.transform().setPosition({0, floorTop - 0.5f, (floorEnd - 200) * 0.5f});
    floor.AddComponent<BoxCollider>().setSize({40, 1, floorEnd + 200});
    GameObject& cart = world.CreateGameObject("Carrinho");
    cart.transform().setPosition({0, floorTop + 0.44f, 0});
    cart.AddComponent<BoxCollider>().setSize({2, 0.5f, 4});
    body = &cart.AddComponent<Rigidbody>();
    body->setMass(100);
    const Vec3 corners[3] = {{-0.8f, 0, 1.5f}, {0.8f, 0, 1.5f}, {0, 0, -1.5f}};
    for (const Vec3& corner : corners) {
      GameObject& go = world.CreateGameObject("Roda", &cart.transform());
      go.transform().setLocalPosition(corner);
      auto& wheel = go.AddComponent<WheelCollider>();
      wheel.setRadius(0.3f);
      wheel.setSuspensionDistance(0.3f);
      wheel.setSuspensionSpring({20000, 2000, 0.5f});
      rear = &wheel;  // the last one
    }
    auto& sound = cart.AddComponent<AudioSource>();
    sound.clip = clips::Tone("derrapagem", 1800, 0.5f);
    sound.loop = true;
    sound.playOnAwake = false;
    drift = &cart.AddComponent<MotoDrift>();
    drift->rodaTraseira.reset(rear);
    drift->driftAudioSource.reset(&sound);
    run(1);  // settled on its wheels
  }

  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) world.step(kStep);
  }
  // Rolling straight ahead at this speed.
  void roll(float speed) { body->setVelocity({0, 0, speed}); }

  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  InputDriver keys{world};
  Rigidbody* body = nullptr;
  WheelCollider* rear = nullptr;
  MotoDrift* drift = nullptr;
};

Button& BikeButton(BikeScene& s, const char* name) {
  Transform* canvas = s.bike().transform().Find(Ridcore::MotoTemplates::kControlsCanvas);
  return *canvas->Find(name)->gameObject().GetComponent<Button>();
}

}  // namespace

// ---- Drift ----

TEST(MotoDriftTest, StartNeedsMoreThanTheMinimumSpeed) {
  struct Case {
    float speed;
    bool starts;
  } cases[] = {{20, false}, {20.05f, true}, {5, false}};
  for (const Case& c : cases) {
    DriftCart cart;
    cart.roll(c.speed);
    cart.drift->StartDrift();
    EXPECT_EQ(cart.drift->drifting, c.starts) << c.speed;
    EXPECT_EQ(cart.log->contains("Velocidade muito baixa para iniciar o drift.", LogLevel::Info), !c.starts) << c.speed;
    EXPECT_EQ(cart.log->contains("Drift iniciado."), c.starts) << c.speed;
    EXPECT_EQ(cart.drift->driftAudioSource->isPlaying(), c.starts) << c.speed;
  }
}

TEST(MotoDriftTest, StartSoftensTheRearSidewaysGripForTheWholeRide) {
  DriftCart cart;
  const WheelFrictionCurve forward = cart.rear->forwardFriction();
  EXPECT_EQ(cart.rear->sidewaysFriction(), (WheelFrictionCurve{0.5f, 0.6f, 1, 0.4f, 0.2f}));
  EXPECT_EQ(cart.rear->forwardFriction(), forward);
  cart.roll(25);
  cart.drift->StartDrift();
  cart.drift->StopDrift();
  cart.run(0.5);
  EXPECT_EQ(cart.rear->sidewaysFriction().stiffness, 0.2f) << "after a drift as well";
}

TEST(MotoDriftTest, WithoutRearWheelOrSoundItStaysInert) {
  World world;
  auto log = std::make_shared<CaptureLogSink>();
  world.log().addSink(log);
  GameObject& bike = world.CreateGameObject("Moto");
  auto& drift = bike.AddComponent<MotoDrift>();
  Canvas& canvas = Ridcore::FrontDoorUi::MakeCanvas(world, "Canvas");
  drift.buttonStartDrift.reset(&Ridcore::FrontDoorUi::MakeButton(world, "Drift", canvas.transform(), {}, "DRIFT"));
  world.step(kStep);
  EXPECT_TRUE(log->contains("Por favor, atribua rodaTraseira e driftAudioSource no Inspector.", LogLevel::Error));
  drift.buttonStartDrift->onClick().Invoke();
  EXPECT_FALSE(log->contains("StartDrift")) << "the button was not bound";
  drift.StartDrift();
  EXPECT_TRUE(log->contains("StartDrift: Roda traseira ou Rigidbody não atribuídos.", LogLevel::Error));
  EXPECT_FALSE(drift.drifting);
}

// No key held: the brake ramps to 1000 over 0.5 s, then decays by 2 % a
// step; after 3 s the drift stops once, the brake released; no push.
TEST(MotoDriftTest, ADriftWithoutAKeyBrakesThenEndsAtTheTimeLimit) {
  DriftCart cart;
  cart.roll(25);
  cart.drift->StartDrift();
  cart.run(0.26);
  EXPECT_NEAR(cart.rear->brakeTorque(), 520, 30) << "half way up the ramp";
  cart.run(0.26);
  EXPECT_NEAR(cart.rear->brakeTorque(), 1000 * 0.98f, 25) << "at the top, the decay under way";
  cart.run(2.2);
  EXPECT_LT(cart.rear->brakeTorque(), 400);
  EXPECT_GT(cart.rear->brakeTorque(), 50);
  EXPECT_TRUE(cart.drift->drifting);
  EXPECT_NEAR(cart.body->velocity().x, 0, 0.05f) << "no sideways push without a key";
  cart.run(0.5);
  EXPECT_FALSE(cart.drift->drifting);
  EXPECT_EQ(cart.log->count("Drift parado."), 1u);
  EXPECT_EQ(cart.rear->brakeTorque(), 0);
  EXPECT_FALSE(cart.drift->driftAudioSource->isPlaying());
}

TEST(MotoDriftTest, StoppingDuringTheRampLeavesTheBrakeReleased) {
  DriftCart cart;
  cart.roll(25);
  cart.drift->StartDrift();
  cart.run(0.2);
  ASSERT_GT(cart.rear->brakeTorque(), 100);
  cart.drift->StopDrift();
  EXPECT_EQ(cart.rear->brakeTorque(), 0);
  cart.run(1);
  EXPECT_EQ(cart.rear->brakeTorque(), 0) << "the ramp ended with the drift";
}

// The floor ends at z = 10: the drift stops in the step whose ground ray
// (0.6 m down from the rear wheel) first finds nothing.
TEST(MotoDriftTest, TheRearWheelLeavingTheGroundEndsTheDriftInThatStep) {
  DriftCart cart(0, 10);
  cart.roll(21);
  cart.drift->StartDrift();
  float before = cart.rear->transform().position().z;
  while (cart.drift->drifting && before < 20) {
    before = cart.rear->transform().position().z;
    cart.run(kStep);
  }
  EXPECT_FALSE(cart.drift->drifting);
  EXPECT_GT(before, 10) << "past the edge when it stopped";
  EXPECT_LT(before, 10 + 21 * kStep * 1.5) << "within a step of the edge";
  EXPECT_EQ(cart.log->count("Drift parado."), 1u);
}

// One step with an arrow key held: the body gains push x step of sideways
// speed, away from the key; a rear wheel higher than 0.5 m gets the reduced push.
TEST(MotoDriftTest, AHeldArrowPushesTheTailAwayHarderOnLowGround) {
  struct Case {
    float floorTop;
    KeyCode key;
    float sidewaysGain;  // along the cart's right axis
  } cases[] = {{0, KeyCode::LeftArrow, 500 * 0.02f}, {0, KeyCode::RightArrow, -500 * 0.02f},
               {1, KeyCode::LeftArrow, 250 * 0.02f}};
  for (const Case& c : cases) {
    DriftCart cart(c.floorTop);
    cart.roll(25);
    cart.drift->StartDrift();
    cart.keys.keyDown(c.key);
    cart.run(kStep);  // the key is read in this frame's update
    const float before = cart.body->velocity().x;
    cart.run(kStep);
    EXPECT_NEAR(cart.body->velocity().x - before, c.sidewaysGain, 0.1f * std::abs(c.sidewaysGain)) << c.floorTop;
    EXPECT_EQ(cart.drift->direcaoAtual, c.key == KeyCode::LeftArrow ? -1 : 1);
  }
}

// On the bike: over 20 m/s the start button starts a drift; the left arrow
// swings the tail out to the right, so the bike turns left; the stop button
// ends it, and the buttons swap which is usable.
TEST(BikeDriftTest, ADriftOnTheBikeSwingsTheTailAndTheButtonsSwap) {
  BikeScene s;
  Button& start = BikeButton(s, BikeAssists::kDriftStartButton);
  Button& stop = BikeButton(s, BikeAssists::kDriftStopButton);
  auto& drift = *s.bike().GetComponent<MotoDrift>();
  EXPECT_TRUE(start.interactable());
  EXPECT_FALSE(stop.interactable());
  s.pad().press(Control::Throttle);
  ASSERT_TRUE(s.runUntil([&] { return s.speed() > 21; }, 12));
  start.onClick().Invoke();
  ASSERT_TRUE(drift.drifting);
  EXPECT_FALSE(start.interactable());
  EXPECT_TRUE(stop.interactable());
  const float heading = s.yaw();
  InputDriver keys(s.world());
  keys.keyDown(KeyCode::LeftArrow);
  s.run(1.5);
  EXPECT_TRUE(drift.drifting);
  EXPECT_LT(math::DeltaAngle(heading, s.yaw()), -10) << "the bike swung to the left";
  EXPECT_GT(s.bike().transform().up().y, 0.9f) << "still upright";
  EXPECT_GT(drift.rodaTraseira->brakeTorque(), 900);
  stop.onClick().Invoke();
  EXPECT_FALSE(drift.drifting);
  EXPECT_EQ(drift.rodaTraseira->brakeTorque(), 0);
  EXPECT_TRUE(start.interactable());
  EXPECT_FALSE(stop.interactable());
}

// The bike's rear wheel collider is a sensor: the bike rides exactly as
// before (it carries no load).
TEST(BikeDriftTest, TheRearWheelColliderCarriesNoLoad) {
  BikeScene s;
  s.pad().press(Control::Throttle);
  s.run(2);
  auto* rear = s.bike().transform().Find(BikeAssists::kRearWheelCollider)->gameObject().GetComponent<WheelCollider>();
  WheelHit hit;
  ASSERT_TRUE(rear->GetGroundHit(hit));
  EXPECT_EQ(hit.force, 0);
  EXPECT_EQ(rear->attachedRigidbody(), s.bike().rb.get());
}

// ---- Automatic wheelie hold ----

namespace {

// A floating 100 kg block without gravity, the hold on it with its body set
// directly (no bike controller: start warns and goes on).
struct HoldStage {
  HoldStage() {
    world.log().addSink(log);
    world.system<PhysicsWorld>().setGravity({0, 0, 0});
    GameObject& block = world.CreateGameObject("Bloco");
    block.AddComponent<BoxCollider>().setSize({1, 1, 2});
    body = &block.AddComponent<Rigidbody>();
    body->setMass(100);
    body->setAngularDrag(0);
    hold = &block.AddComponent<DORMINOGRAU>();
    hold->motoRigidbody.reset(body);
    world.step(kStep);
  }
  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  Rigidbody* body = nullptr;
  DORMINOGRAU* hold = nullptr;
};

}  // namespace

// Below the cap only the forward push (20 N at 50 Hz); at or beyond it,
// pitch or roll alike, the turning is stopped and the torque along -right
// (beyond the cap) turns the block in that same step.
TEST(DORMINOGRAUTest, CapsTheTiltAndPushesForward) {
  struct Case {
    float pitch, roll;
    bool capped;
  } cases[] = {{-44.9f, 0, false}, {-50, 0, true}, {0, 50, true}, {30, 0, false}};
  for (const Case& c : cases) {
    HoldStage stage;
    EXPECT_TRUE(stage.log->contains("ControladorDaMoto não atribuído no script DORMINOGRAU.", LogLevel::Warning));
    const Quat pose = math::Euler(c.pitch, 0, c.roll);
    stage.body->setRotation(pose);
    stage.body->setAngularVelocity({0, 0.5f, 0});
    stage.hold->mantendoWheelie = true;
    stage.world.step(kStep);
    const Vec3 spin = stage.body->angularVelocity();
    const Vec3 right = math::Rotate(pose, math::kRight);
    if (c.capped) {
      EXPECT_LT(math::Dot(spin, right), -0.1f) << c.pitch << " " << c.roll;
      EXPECT_NEAR(math::Magnitude(spin - right * math::Dot(spin, right)), 0, 1e-3f) << "the spin was stopped";
    } else {
      EXPECT_NEAR(spin.y, 0.5f, 1e-3f) << c.pitch;
    }
    const Vec3 forward = math::Rotate(pose, math::kForward);
    EXPECT_NEAR(math::Dot(stage.body->velocity(), forward), 20.0f / 100 * 0.02f, 1e-4f) << c.pitch << " " << c.roll;
  }
}

TEST(DORMINOGRAUTest, OffItDoesNothingAndWithoutABodyEveryStepIsSkipped) {
  HoldStage stage;
  stage.body->setAngularVelocity({0, 0.5f, 0});
  stage.body->setRotation(math::Euler(-60, 0, 0));
  stage.world.step(kStep);
  EXPECT_NEAR(stage.body->angularVelocity().y, 0.5f, 1e-3f);
  EXPECT_NEAR(math::Magnitude(stage.body->velocity()), 0, 1e-6f);

  stage.hold->motoRigidbody.reset();
  stage.hold->mantendoWheelie = true;
  for (int i = 0; i < 10; ++i) stage.world.step(kStep);
  EXPECT_EQ(stage.log->count("DORMINOGRAU: sem Rigidbody"), 1u);
}

// The finish buttons are every loaded object with a listed tag and a
// button, active or not, once per listing of the tag.
TEST(DORMINOGRAUTest, StartAndFinishButtonsSwitchTheHold) {
  HoldStage stage;
  World& w = stage.world;
  Transform& canvas = Ridcore::FrontDoorUi::MakeCanvas(w, "Canvas").transform();
  Button& start = Ridcore::FrontDoorUi::MakeButton(w, "Grau", canvas, {}, "GRAU");
  Button& finish = Ridcore::FrontDoorUi::MakeButton(w, "Soltar", canvas, {}, "SOLTAR");
  Button& hidden = Ridcore::FrontDoorUi::MakeButton(w, "SoltarEscondido", canvas, {}, "SOLTAR");
  Button& other = Ridcore::FrontDoorUi::MakeButton(w, "Outro", canvas, {}, "OUTRO");
  finish.gameObject().setTag("Fim");
  hidden.gameObject().setTag("Fim");
  hidden.gameObject().SetActive(false);
  GameObject& bike = w.CreateGameObject("Moto");
  bike.AddComponent<Rigidbody>();
  auto& hold = bike.AddComponent<DORMINOGRAU>();
  hold.botoesIniciarWheelie.emplace_back(&start);
  hold.tagsBotaoFinalizarWheelie = {"Fim", "Fim"};
  hold.botoesFinalizarWheelie.emplace_back(&other);  // scene values are discarded
  w.step(kStep);
  ASSERT_EQ(hold.botoesFinalizarWheelie.size(), 4u);
  EXPECT_EQ(hold.botoesFinalizarWheelie[0].get(), &finish);
  EXPECT_EQ(hold.botoesFinalizarWheelie[1].get(), &hidden);
  EXPECT_EQ(hold.botoesFinalizarWheelie[2].get(), &finish);

  start.onClick().Invoke();
  EXPECT_TRUE(hold.mantendoWheelie);
  other.onClick().Invoke();
  EXPECT_TRUE(hold.mantendoWheelie);
  hidden.onClick().Invoke();
  EXPECT_FALSE(hold.mantendoWheelie);
}

// On the bike with the hold on, the rider's own wheelie works as without
// it: the front comes up, the bike holds it below the cap (so the hold
// never freezes it) and the front comes down once the throttle is let go.
TEST(BikeWheelieHoldTest, TheAutomaticWheelieStaysControllable) {
  BikeScene s;
  BikeButton(s, BikeAssists::kWheelieStartButton).onClick().Invoke();
  auto& hold = *s.bike().GetComponent<DORMINOGRAU>();
  ASSERT_TRUE(hold.mantendoWheelie);
  s.pad().press(Control::Throttle);
  s.run(1.5);
  s.pad().moveJoystick({0, -0.8f});
  ASSERT_TRUE(s.runUntil([&] { return s.bike().isOnWheelie; }, 2));
  float highest = 0;
  for (int i = 0; i < 240; ++i) {
    s.frames(1);
    highest = std::max(highest, DORMINOGRAU::TiltFromUpright(s.bike().transform().up()));
  }
  EXPECT_TRUE(s.bike().isOnWheelie);
  EXPECT_LT(highest, hold.maxWheelieAngle);
  EXPECT_GT(s.forwardSpeed(), 8);
  s.pad().moveJoystick({0, 0});
  s.pad().release(Control::Throttle);
  ASSERT_TRUE(s.runUntil([&] { return !s.bike().isOnWheelie; }, 3));
  s.run(1);
  EXPECT_NEAR(s.pitch(), 0, 3) << "both wheels down";
  EXPECT_TRUE(hold.mantendoWheelie) << "only the finish button ends the hold";
}

// Past the cap the hold stops every turn of the bike each step, so the bike
// stays stood up on its rear wheel; the finish button gives it back.
TEST(BikeWheelieHoldTest, PastTheCapTheFinishButtonBringsTheFrontDown) {
  BikeScene s;
  s.run(0.5);
  BikeButton(s, BikeAssists::kWheelieStartButton).onClick().Invoke();
  s.bike().transform().SetPositionAndRotation({0, Ridcore::MotoTemplates::kWheelRadius, 0}, math::Euler(-50, 0, 0));
  s.run(1);
  EXPECT_NEAR(s.pitch(), -50, 2) << "held at the cap";
  BikeButton(s, BikeAssists::kWheelieFinishButton).onClick().Invoke();
  EXPECT_FALSE(s.bike().GetComponent<DORMINOGRAU>()->mantendoWheelie);
  ASSERT_TRUE(s.runUntil([&] { return s.pitch() > -3; }, 3));
  s.run(1);
  EXPECT_NEAR(s.pitch(), 0, 3);
  EXPECT_GT(s.bike().transform().up().y, 0.95f);
}

// ---- Hold-to-play particles ----

namespace {

struct ParticleStage {
  ParticleStage() {
    Transform& canvas = Ridcore::FrontDoorUi::MakeCanvas(world, "Canvas").transform();
    button = &Ridcore::FrontDoorUi::MakeButton(world, "Fumaca", canvas, {}, "FUMAÇA");
    GameObject& holder = world.CreateGameObject("Efeitos");
    auto& smoke = world.CreateGameObject("Fumaca", &holder.transform()).AddComponent<ParticleSystem>();
    auto& sparks = world.CreateGameObject("Faiscas", &holder.transform()).AddComponent<ParticleSystem>();
    systems = {&smoke, &sparks};
    hold = &holder.AddComponent<AtivarParticulasPorTempo>();
    hold->botao.reset(button);
    hold->particulas = {&smoke, nullptr, &sparks};  // a missing entry is skipped
    world.step(kStep);
  }
  void pointer(bool down) {
    PointerEventData data;
    auto* trigger = button->GetComponent<EventTrigger>();
    if (down) {
      trigger->OnPointerDown(data);
    } else {
      trigger->OnPointerUp(data);
    }
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) world.step(kStep);
  }
  bool playing() const { return systems[0]->isPlaying() && systems[1]->isPlaying(); }
  bool stopped() const { return !systems[0]->isPlaying() && !systems[1]->isPlaying(); }

  World world;
  Button* button = nullptr;
  std::vector<ParticleSystem*> systems;
  AtivarParticulasPorTempo* hold = nullptr;
};

}  // namespace

TEST(AtivarParticulasPorTempoTest, PlaysAfterTwoSecondsHeldAndStopsOnRelease) {
  ParticleStage stage;
  EXPECT_TRUE(stage.stopped()) << "stopped at start (they play on awake)";
  stage.pointer(true);
  stage.run(1.9);
  EXPECT_TRUE(stage.stopped());
  stage.pointer(false);
  EXPECT_EQ(stage.hold->tempoPressionado, 0);
  stage.pointer(true);
  stage.run(1.9);
  EXPECT_TRUE(stage.stopped()) << "the count started again from 0";
  stage.run(0.2);
  EXPECT_TRUE(stage.playing());
  stage.run(1);
  EXPECT_TRUE(stage.playing()) << "for as long as the button is held";
  stage.pointer(false);
  EXPECT_TRUE(stage.stopped());
  EXPECT_FALSE(stage.hold->particulasAtivasNoMomento);
}

// On the bike the smoke button plays the rear tyre's smoke.
TEST(AtivarParticulasPorTempoTest, TheBikesSmokeButtonPlaysTheTyreSmoke) {
  BikeScene s;
  Button& button = BikeButton(s, BikeAssists::kSmokeButton);
  auto* smoke = s.bike().transform().Find(BikeAssists::kSmoke)->gameObject().GetComponent<ParticleSystem>();
  PointerEventData data;
  button.GetComponent<EventTrigger>()->OnPointerDown(data);
  s.run(2.5);
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_GT(smoke->particleCount(), 10u);
  button.GetComponent<EventTrigger>()->OnPointerUp(data);
  EXPECT_FALSE(smoke->isPlaying());
}
