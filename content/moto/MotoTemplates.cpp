#include "content/moto/MotoTemplates.h"

#include "content/HoldButton.h"
#include "content/Visuals.h"
#include "content/garage/PartVariants.h"
#include "content/look/BikeModel.h"
#include "content/moto/BikeEffects.h"
#include "content/onfoot/WalkInCity.h"
#include "content/moto/BikeSound.h"
#include "content/moto/BikeAssists.h"
#include "content/moto/SuspensionRig.h"
#include "content/rider/RiderModel.h"
#include "engine/core/World.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"
#include "content/scenes/FrontDoorUi.h"
#include "content/rider/RiderPose.h"

namespace Ridcore::MotoTemplates {

using engine::AnimationCurve;
using engine::GameObject;
using engine::Keyframe;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

namespace {

// The model's colours from the bike's look: bodywork and rims follow
// the chosen bike; frame, seat and stripe stay the model's own.
BikePaint PaintOf(const BikeLook& look) {
  BikePaint paint;
  paint.body = look.paint;
  paint.rim = look.chrome;
  return paint;
}

// Air and rolling drag of every body: tops a bike out near 29 m/s (105 km/h).
constexpr float kDrag = 0.2f;
// The wheels are heavy, so that the grip step (which damps their sideways
// speed) holds the whole bike, and of small inertia, so that leaning the
// spinning wheels does not swing the bike round by precession.
constexpr float kWheelMass = 40;
constexpr float kWheelInertia = 0.02f;
const Vec3 kBodyCentre{0, 0.43f, kWheelbase * 0.5f};
const Vec3 kBodySize{0.36f, 0.55f, 1.5f};
constexpr float kHandlebarHeight = 0.68f;  // above the axles

GameObject& Child(engine::World& world, const char* name, GameObject& parent, const Vec3& localPosition) {
  GameObject& child = world.CreateGameObject(name, &parent.transform());
  child.transform().setLocalPosition(localPosition);
  return child;
}

// What sets one bike apart from another on the same frame.
struct BikeTuning {
  float bodyMass = 180;
  // Slow to pitch and yaw like a loaded bike: steadier at speed.
  Vec3 inertia{110, 110, 25};
  EngineSettings engine;
  // The rear grips harder than the front, so the bike runs wide rather than
  // swinging its tail out in a fast bend.
  Vec2 fFriction{0.9f, 0.8f};
  Vec2 rFriction{1.4f, 1.2f};
  DSCONFIG wheelie;
  // Low, and well behind the middle of the wheelbase: the controller moves it
  // up to 1 further forward under straight throttle.
  Vec3 centerOfMass{0, 0.05f, 0.8f};
  AnimationCurve steerAngle = AnimationCurve::Smooth({{0, 30}, {5, 20}, {10, 8}, {20, 3}, {30, 1.5f}, {45, 0.8f}});
  // A few centimetres of sag at rest, and damped hard enough that a landing
  // from the ramp stays within the travel.
  SuspensionRig::Springs suspension{
      .frontSpring = 15000, .frontDamper = 2500, .rearSpring = 20000, .rearDamper = 2000};
};

// Six gears, a push that falls off within each gear, a progressive brake
// read left of 0.
EngineSettings SixGears(float push, float pushAtTopOfGear) {
  EngineSettings e;
  e.numOfGears = 6;
  e.torque = 8;
  e.reversingSpeed = 4;
  e.accelerationCurve = AnimationCurve({Keyframe{-1, 1100, 0, 0}, Keyframe{-0.05f, 300, 0, 0},
                                        Keyframe{0, push, 0, pushAtTopOfGear - push},
                                        Keyframe{1, pushAtTopOfGear, pushAtTopOfGear - push, 0}});
  return e;
}

// The wheelie: a lift well above what the weight needs at the ground, so the
// front comes up even with the centre of mass shifted forward, fading out
// toward the balance angle, where it holds while the throttle does.
DSCONFIG Wheelie(float multiplier, float balanceAngle) {
  DSCONFIG d;
  d.WheelieMultiplier = multiplier;
  d.wheelieBalanceAngle = balanceAngle;
  return d;
}

BikeTuning StreetTuning() {
  BikeTuning t;
  t.engine = SixGears(2200, 1400);
  t.wheelie = Wheelie(9, 32);
  return t;
}

// Lighter and stronger, with a sharper steer and grippier tyres; its wheelie
// rides a little higher.
BikeTuning SportTuning() {
  BikeTuning t;
  t.bodyMass = 160;
  t.inertia = {95, 95, 22};
  t.engine = SixGears(2600, 1700);
  t.fFriction = {1.0f, 0.9f};
  t.rFriction = {1.5f, 1.3f};
  t.wheelie = Wheelie(10, 36);
  t.centerOfMass = {0, 0.08f, 0.85f};
  t.steerAngle = AnimationCurve::Smooth({{0, 32}, {5, 22}, {10, 9}, {20, 3.5f}, {30, 1.8f}, {45, 1}});
  return t;
}

// A wheel that the fork or swingarm holds on a hinge about its axle (the
// front wheel's steering is its rotation, which the controller sets every
// step).
void AddPhysicsWheel(GameObject& wheel, engine::Rigidbody& holder, std::shared_ptr<engine::PhysicMaterial> material) {
  wheel.setLayer(engine::kIgnoreRaycastLayer);
  auto& body = wheel.AddComponent<engine::Rigidbody>();
  body.setMass(kWheelMass);
  body.setInertiaTensor(engine::Vec3(kWheelInertia));
  body.setAngularDrag(0.05f);
  body.setDrag(kDrag);
  body.setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  auto& sphere = wheel.AddComponent<engine::SphereCollider>();
  sphere.setRadius(kWheelRadius);
  sphere.setSharedMaterial(std::move(material));
  auto& joint = wheel.AddComponent<engine::ConfigurableJoint>();
  engine::ConfigurableJointSettings& s = joint.settings();
  s.axis = math::kRight;
  s.xMotion = s.yMotion = s.zMotion = engine::ConfigurableJointMotion::Locked;
  s.angularXMotion = engine::ConfigurableJointMotion::Free;
  s.angularYMotion = engine::ConfigurableJointMotion::Locked;
  s.angularZMotion = engine::ConfigurableJointMotion::Locked;
  joint.setConnectedBody(&holder);
}

GameObject& VisualWheel(engine::World& world, const char* name, GameObject& parent, const Vec3& localPosition) {
  GameObject& wheel = Child(world, name, parent, localPosition);
  Child(world, kRim, wheel, {0, 0, 0});
  return wheel;
}

GameObject& BuildBike(engine::World& world, const char* name, const BikeLook& look, const BikeTuning& tuning) {
  GameObject& root = world.CreateGameObject(name);
  root.setLayer(engine::kIgnoreRaycastLayer);
  root.AddComponent<engine::NetworkObject>();

  auto& body = root.AddComponent<engine::Rigidbody>();
  // The fork body and swingarm carry part of the bike's mass.
  body.setMass(tuning.bodyMass - 2 * SuspensionRig::kPartMass);
  body.setDrag(kDrag);
  body.setAngularDrag(2);
  body.setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  body.setSolverIterations(20);
  body.setInertiaTensor(tuning.inertia);
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.setCenter(kBodyCentre);
  box.setSize(kBodySize);
  root.AddComponent<engine::NetworkTransform>();

  const BikeShape shape{kWheelRadius, kWheelbase, kHandlebarHeight};
  const SuspensionRig::Parts suspension = SuspensionRig::Build(world, root, body, shape);
  GameObject& handlebar = Child(world, kHandlebar, root, {0, kHandlebarHeight, kWheelbase});
  GameObject& grip = Child(world, kThrottleGrip, handlebar, {0.32f, 0, 0});
  GameObject& fVisual = VisualWheel(world, kFrontVisualWheel, suspension.forkLegs, {0, 0, 0});
  GameObject& rVisual = VisualWheel(world, kRearVisualWheel, suspension.arm, suspension.rearAxle);
  BikeModel::Dress(world,
                   {root, handlebar, fVisual.transform().Find(kRim)->gameObject(),
                    rVisual.transform().Find(kRim)->gameObject(), suspension.forkLegs, suspension.arm,
                    suspension.shock},
                   PaintOf(look), shape);
  PartVariants::Fit(world, root, name);

  auto frontMaterial = std::make_shared<engine::PhysicMaterial>();
  frontMaterial->name = "PneuDianteiro";
  frontMaterial->frictionCombine = engine::PhysicMaterialCombine::Maximum;
  auto rearMaterial = std::make_shared<engine::PhysicMaterial>();
  rearMaterial->name = "PneuTraseiro";
  rearMaterial->frictionCombine = engine::PhysicMaterialCombine::Maximum;
  GameObject& fPhysics = Child(world, kFrontPhysicsWheel, suspension.fork, {0, 0, 0});
  AddPhysicsWheel(fPhysics, *suspension.fork.GetComponent<engine::Rigidbody>(), frontMaterial);
  GameObject& rPhysics = Child(world, kRearPhysicsWheel, suspension.arm, suspension.rearAxle);
  AddPhysicsWheel(rPhysics, *suspension.arm.GetComponent<engine::Rigidbody>(), rearMaterial);

  GameObject& rider = RiderModel::Build(world, root, handlebar.transform());

  auto& moto = root.AddComponent<ControladorDaMoto>();
  auto& controls = root.AddComponent<ControladorCelular>();
  RiderPose::Build(world, root, rider);

  // The bike's own buttons: throttle, second throttle, wheelie (bottom right).
  engine::Transform& ct = FrontDoorUi::MakeCanvas(world, kControlsCanvas, 0, &root.transform()).transform();
  WalkInCity::TagRidingOnlyParts(root);
  const Vec2 bottomRight{1, 0};
  controls.forward.reset(&MakeHoldButton(world, kThrottleButton, ct, {bottomRight, {-40, 40}, {200, 200}}, 1,
                                         engine::KeyCode::UpArrow));
  controls.wheelie1.reset(&MakeHoldButton(world, kSecondThrottleButton, ct, {bottomRight, {-40, 270}, {200, 150}}, 1,
                                          engine::KeyCode::W));
  controls.wheelie.reset(&MakeHoldButton(world, kWheelieButton, ct, {bottomRight, {-270, 270}, {200, 150}}, 1,
                                         engine::KeyCode::Space));
  BikeEffects::Build(world, root, ct);
  BikeSound::Add(world, root, controls, ct);
  BikeAssists::Fit(world, root, moto, ct);

  moto.engineSettings = tuning.engine;
  moto.motoGeometry.handles.reset(&handlebar);
  moto.motoGeometry.fVisualWheel.reset(&fVisual);
  moto.motoGeometry.rVisualWheel.reset(&rVisual);
  moto.motoGeometry.fPhysicsWheel.reset(&fPhysics);
  moto.motoGeometry.rPhysicsWheel.reset(&rPhysics);
  moto.motoGeometry.HandleHandRotationObj.reset(&grip);
  moto.wheelFrictionSettings.fPhysicMaterial = frontMaterial;
  moto.wheelFrictionSettings.rPhysicMaterial = rearMaterial;
  moto.wheelFrictionSettings.fFriction = tuning.fFriction;
  moto.wheelFrictionSettings.rFriction = tuning.rFriction;
  moto.dsCONFIG = tuning.wheelie;
  moto.steerAngle = tuning.steerAngle;
  moto.steerControls = {2, 2};
  moto.RotationAxis = math::kUp;
  moto.leanCurve = AnimationCurve::Linear(-1, -40, 1, 40);
  moto.axisAngle = 0;
  moto.centerOfMassOffset = tuning.centerOfMass;
  moto.groundConformity = false;
  moto.airTimeSettings.freestyle = false;
  moto.airTimeSettings.airTimeRotationSensitivity = 0.5f;
  moto.airTimeSettings.heightThreshold = 2.5f;
  moto.airTimeSettings.groundSnapSensitivity = 2;
  moto.NamePlatePrefab = kNamePlate;
  SuspensionRig::Finish(root, suspension, tuning.suspension);
  return root;
}

// Floats over a rider of another peer: the label (first child) shows the name.
GameObject& BuildNamePlate(engine::World& world) {
  GameObject& root = world.CreateGameObject(kNamePlate);
  GameObject& label = Child(world, "Nome", root, {0, 2.0f, 0});
  auto& text = label.AddComponent<engine::Text>();
  text.setFontSize(24);
  text.setAlignment(engine::TextAnchor::MiddleCenter);
  return root;
}

// A rider's marker on the minimap: a dot with the name label as its first child.
GameObject& BuildMinimapMarker(engine::World& world) {
  engine::RectTransform& marker = engine::RectTransform::Create(world, kMinimapMarker);
  marker.setSizeDelta({12, 12});
  engine::RectTransform& label = engine::RectTransform::Create(world, "Nome", &marker.transform());
  label.setSizeDelta({160, 24});
  label.setAnchoredPosition({0, 16});
  label.gameObject().AddComponent<engine::Text>().setAlignment(engine::TextAnchor::MiddleCenter);
  marker.gameObject().AddComponent<engine::Image>().setColor({1, 0.85f, 0.1f, 1});
  return marker.gameObject();
}

}  // namespace

void Register(engine::World& world) {
  world.templates().add(kStreetBike, [](engine::World& w) -> GameObject& {
    return BuildBike(w, kStreetBike, kStreetLook, StreetTuning());
  });
  world.templates().add(kSportBike, [](engine::World& w) -> GameObject& {
    return BuildBike(w, kSportBike, kSportLook, SportTuning());
  });
  world.templates().add(kNamePlate, BuildNamePlate);
  world.templates().add(kMinimapMarker, BuildMinimapMarker);
}

}  // namespace Ridcore::MotoTemplates
