#include "game/moto/ControladorDaMoto.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/city/Minimap.h"
#include "game/common/LocalOwnership.h"
#include "game/common/PrefKeys.h"
#include "game/moto/MotoProceduralIKHandler.h"
#include "game/moto/RideMath.h"
#include "game/onfoot/MotoCamera.h"
#include "game/session/Console.h"

namespace Ridcore {

using engine::GameObject;
using engine::Quat;
using engine::Rigidbody;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

// Measured from the centre of each visual wheel, so it has to exceed the wheel radius for a wheel
// on the ground to register.
constexpr float kWheelieRayLength = 0.6f;
constexpr float kGripRayReach = 0.5f;
// Compared with a ray that starts 1 above the bike's origin, so 1.5 means ground 0.5 below the
// origin.
constexpr float kAirborneDistance = 1.5f;
// Seconds during which GearChange holds currentGear at 0, which takes the torque off the rear
// wheel.
constexpr float kClutchPause = 0.15f;
// A lean target below this (degrees) counts as no lean for the roll term.
constexpr float kNoLean = 0.01f;
const Vec3 kWorldDown{0, -1, 0};

// Sets the label on the first child of `object`, if it has one.
void SetFirstChildLabel(GameObject& object, const std::string& text) {
  Transform* child = object.transform().GetChild(0);
  if (engine::Text* label = child ? child->gameObject().GetComponent<engine::Text>() : nullptr) label->setText(text);
}

// Turns a wheel about its own axle (its right axis, through its position) by
// a spin in radians per second over dt; a spin that is not finite turns nothing.
void SpinAboutAxle(Transform& wheel, float spin, float dt) {
  if (!std::isfinite(spin)) return;
  // The spin is converted to degrees for this step: 10 rad/s over 0.02 s turns the wheel by about
  // 11.5 degrees.
  wheel.RotateAround(wheel.position(), wheel.right(), spin * math::kRad2Deg * dt);
}

}  // namespace

ControladorDaMoto::ControladorDaMoto(GameObject& owner)
    : engine::NetworkBehaviour(owner),
      customLeanAxis(*this, "customLeanAxis", 0.0f),
      pickUpSpeed(*this, "pickUpSpeed", 0.0f),
      deltaAngularVelocity(*this, "deltaAngularVelocity", 0.0f),
      playerName(*this, "playerName"),
      message(*this, "message") {}

ControladorDaMoto::~ControladorDaMoto() = default;

ControladorDaMoto* ControladorDaMoto::Owner(engine::World& world) { return world.statics<OwnerSlot>().owner.get(); }

bool ControladorDaMoto::isLocalBike() const { return simulatesHere(*this); }

engine::PhysicsWorld& ControladorDaMoto::physics() { return world().system<engine::PhysicsWorld>(); }

void ControladorDaMoto::logMissing(Missing kind, const std::string& what) {
  if (logged_.test(kind)) return;
  logged_.set(kind);
  world().log().warning("Moto '" + gameObject().name() + "': " + what);
}

// The result is at least 1 whatever the template holds, so the gear calculation never receives a
// zero or negative count.
int32_t ControladorDaMoto::gearCount() {
  if (engineSettings.numOfGears >= 1) return engineSettings.numOfGears;
  if (!logged_.test(kGears)) {
    logged_.set(kGears);
    world().log().error("Moto '" + gameObject().name() + "': numOfGears " + std::to_string(engineSettings.numOfGears) +
                        " é menor que 1; usando 1 marcha.");
  }
  return 1;
}

// ---------------------------------------------------------------- lifecycle

void ControladorDaMoto::Awake() {
  // A bike always starts upright: keep only its heading.
  const float yaw = transform().eulerAngles().y;
  transform().setRotation(math::Euler(0, yaw, 0));
}

// The shared setup runs on every peer before the owner split. A part that is not found leaves its
// handle null; partsReady later decides whether the bike can be simulated without it.
void ControladorDaMoto::Start() {
  console.reset(world().FindObjectOfType<Console>());
  if (!console) logMissing(kConsole, "painel de chat (Console) não encontrado na cena; o chat não será mostrado.");
  message.OnValueChanged.add([this](const auto& p, const auto& c) { AddToConsole(p, c); });

  const bool local = isLocalBike();
  if (local) {
    engine::Camera* camera = engine::Camera::main(world());
    MotoCamera* follow = camera ? camera->gameObject().GetComponent<MotoCamera>() : nullptr;
    if (follow) {
      follow->target.reset(&transform());
    } else {
      logMissing(kCamera, "câmera principal com MotoCamera não encontrada; a câmera não seguirá a moto.");
    }
  }

  auto bodyOf = [](const engine::Handle<GameObject>& object) {
    Rigidbody* body = object ? object->GetComponent<Rigidbody>() : nullptr;
    // Lifts the limit on the spin rate, so a wheel driven by torque at high speed is not held back
    // by a cap.
    if (body) body->setMaxAngularVelocity(math::kInfinity);
    return body;
  };
  rb.reset(GetComponent<Rigidbody>());
  if (rb) rb->setMaxAngularVelocity(math::kInfinity);
  fWheelRb.reset(bodyOf(motoGeometry.fPhysicsWheel));
  if (motoGeometry.hasSecondaryFrontWheel()) secondaryFWheelRb.reset(bodyOf(motoGeometry.secondaryFPhysicsWheel));
  rWheelRb.reset(bodyOf(motoGeometry.rPhysicsWheel));

  if (motoGeometry.fPhysicsWheel)
    fPhysicsWheelConfigJoint.reset(motoGeometry.fPhysicsWheel->GetComponent<engine::ConfigurableJoint>());
  if (motoGeometry.hasSecondaryFrontWheel())
    secondaryFPhysicsWheelConfigJoint.reset(
        motoGeometry.secondaryFPhysicsWheel->GetComponent<engine::ConfigurableJoint>());

  ignoreWheelCollisions();
  // Called only for its log entry: the other call is in the owner's physics step, so this reports
  // a bad template at start and on every peer.
  if (engineSettings.numOfGears < 1) gearCount();

  if (local) {
    startOwner();
  } else {
    startOtherPeer();
  }
}

// The body's box and its own wheels would push against each other wherever they overlap. A bike
// without a box, or a wheel without a sphere, has no such pair and is skipped.
void ControladorDaMoto::ignoreWheelCollisions() {
  auto* box = GetComponent<engine::BoxCollider>();
  if (!box) return;
  for (const auto* wheel : {&motoGeometry.rPhysicsWheel, &motoGeometry.fPhysicsWheel}) {
    if (!*wheel) continue;
    if (auto* sphere = (*wheel)->GetComponent<engine::SphereCollider>()) physics().IgnoreCollision(*sphere, *box);
  }
}

void ControladorDaMoto::startOwner() {
  const std::string name = engine::Prefs(world()).GetString(PrefKeys::kPlayerName, PrefKeys::kDefaultPlayerName);
  playerName.setValue(engine::FixedString32(name));
  world().statics<OwnerSlot>().owner.reset(this);
  dsMPIKH.reset(GetComponentInChildren<MotoProceduralIKHandler>());
  if (!dsMPIKH) logMissing(kRiderPose, "pose do piloto (MotoProceduralIKHandler) não encontrada.");
}

void ControladorDaMoto::startOtherPeer() {
  if (!NamePlatePrefab.empty()) {
    if (GameObject* plate = world().Instantiate(NamePlatePrefab, transform().position(), transform().rotation())) {
      // Parented to the bike, so the plate travels with it without being moved every frame.
      plate->transform().SetParent(&transform(), true);
      NamePlate.reset(plate);
    }
  }
  if (!NamePlate) logMissing(kNamePlate, "modelo de placa de nome '" + NamePlatePrefab + "' não encontrado.");

  Minimap* minimap = Minimap::Instance(world());
  // The marker is created under the minimap rather than the bike, so OnDestroy has to remove it
  // explicitly.
  GameObject* marker = minimap ? world().Instantiate(minimap->UserPrefab, &minimap->transform()) : nullptr;
  if (marker) {
    UserInstance.reset(&engine::RectTransform::Require(*marker));
  } else {
    logMissing(kMinimap, "minimapa (Minimap) ou seu marcador não encontrado.");
  }
  showMarkerName();
  dsMPIKH.reset(GetComponentInChildren<MotoProceduralIKHandler>());
}

// The replicated name can still be empty when Start runs. isNameSet then stays false and
// updateOtherPeer calls this again every frame until a name arrives; after that the marker label
// is no longer refreshed.
void ControladorDaMoto::showMarkerName() {
  const std::string& name = playerName.value().str();
  if (!name.empty()) isNameSet = true;
  if (UserInstance) SetFirstChildLabel(UserInstance->gameObject(), name);
}

void ControladorDaMoto::OnDestroy() {
  if (NamePlate) world().Destroy(*NamePlate);
  // Only bikes of other peers have a marker.
  if (UserInstance) world().Destroy(UserInstance->gameObject());
}

// ---------------------------------------------------------------- interfaces

float ControladorDaMoto::GroundConformity(bool toggle) {
  // Only a roll the lean has no part in is stored, so the lean never feeds
  // back into its own target.
  if (toggle && std::fabs(turnLeanAmount) < kNoLean) groundZ = math::WrapAngle360(transform().eulerAngles().z);
  // Starts at 0, and in this class only the branch above changes it, so a bike with
  // groundConformity off gets its roll from the lean alone.
  return groundZ;
}

engine::Routine ControladorDaMoto::GearChange(float time) {
  changeGear = false;
  engineSettings.currentGear = 0;
  co_await engine::WaitForSeconds{time};
  changeGear = true;
}

void ControladorDaMoto::AddToConsole(const engine::FixedString512& /*p*/, const engine::FixedString512& c) {
  if (c.size() < 2) return;
  if (!console) return;
  console->MessageAppend(playerName.value().str() + ": " + c.str());
}

// ---------------------------------------------------------------- every frame

void ControladorDaMoto::applyControls(const Controls& controls) {
  if (!isLocalBike()) return;
  customSteerAxis = controls.steer;
  customAccelerationAxis = controls.acceleration;
  rawCustomAccelerationAxis = controls.rawAcceleration;
  customLeanAxis.setValue(controls.lean);
  if (!isOnWheelie) wheelieInput = controls.wheelie;
}

void ControladorDaMoto::Update() {
  if (isLocalBike()) {
    updateOwner(world().time().deltaTime());
  } else {
    updateOtherPeer();
  }
}

void ControladorDaMoto::updateOwner(float dt) {
  // The rear visual wheel is drawn where the physics wheel is: under a
  // wheelie's lift the joint gives a little and the body sinks toward the
  // ground, and the wheel (the origin of the rear wheelie ray) must not sink
  // with it.
  if (motoGeometry.rVisualWheel && motoGeometry.rPhysicsWheel) {
    const engine::Transform& physical = motoGeometry.rPhysicsWheel->transform();
    motoGeometry.rVisualWheel->transform().SetPositionAndRotation(physical.position(), physical.rotation());
  }

  if (dsMPIKH) {
    MotoProceduralIKHandler& pose = *dsMPIKH;
    pose.leanFowardAngle.setValue(RideMath::NextForwardLean(pose.leanFowardAngle.value(), isOnWheelie, dt));
    pose.leanSidewaysAngle.setValue(
        RideMath::NextSidewaysLean(pose.leanSidewaysAngle.value(), customSteerAxis, isOnWheelie, lastLeft, dt));
    pose.isOnWheelie.setValue(isOnWheelie);
  }
  detectWheelie();
}

// The front ray follows the bike's own down direction, so it tilts with the raised nose; the rear
// ray points straight down. A front hit ends the wheelie at once. A front miss with a rear hit is
// a wheelie, and two misses mean the bike is in the air, which is not. Without both visual wheels
// the flag keeps its value.
void ControladorDaMoto::detectWheelie() {
  if (!motoGeometry.fVisualWheel || !motoGeometry.rVisualWheel) return;
  const Vec3 bikeDown = math::Rotate(transform().rotation(), kWorldDown);
  if (physics().Raycast(motoGeometry.fVisualWheel->transform().position(), bikeDown, kWheelieRayLength)) {
    isOnWheelie = false;
    return;
  }
  isOnWheelie = physics().Raycast(motoGeometry.rVisualWheel->transform().position(), kWorldDown, kWheelieRayLength);
}

void ControladorDaMoto::updateOtherPeer() {
  if (!isNameSet) showMarkerName();
  if (!UserInstance) return;
  if (Minimap* minimap = Minimap::Instance(world())) {
    const Vec3 p = transform().position();
    // The minimap is flat, so the world x and z are passed on and the height is dropped.
    UserInstance->setAnchoredPosition(minimap->SetObject(Vec2(p.x, p.z)));
  }
}

// ---------------------------------------------------------------- every physics step

void ControladorDaMoto::FixedUpdate() {
  const float dt = world().time().deltaTime();
  spinRim(dt);
  if (isLocalBike()) {
    ownerPhysicsStep(dt);
  } else {
    otherPeerPhysicsStep(dt);
  }
}

// Runs on every peer and turns the front rim at the rear wheel's replicated spin. On the owner
// that value dates from the previous step, because publishWheelSpin runs at the end of the owner's
// step.
void ControladorDaMoto::spinRim(float dt) {
  Transform* rim = motoGeometry.fVisualWheel ? motoGeometry.fVisualWheel->transform().GetChild(0) : nullptr;
  if (rim) SpinAboutAxle(*rim, deltaAngularVelocity.value(), dt);
}

void ControladorDaMoto::otherPeerPhysicsStep(float dt) {
  // Written every step, so a name that arrives late shows on the plate without the retry the
  // minimap marker needs.
  if (NamePlate) SetFirstChildLabel(*NamePlate, playerName.value().str());
  if (motoGeometry.rVisualWheel) {
    SpinAboutAxle(motoGeometry.rVisualWheel->transform(), deltaAngularVelocity.value(), dt);
  }
}

// The owner's step dereferences exactly these handles without further checks, so a part that
// becomes mandatory there must be added here. Joints, friction materials, the box and the second
// front wheel are optional and are tested where they are used.
bool ControladorDaMoto::partsReady() {
  const MotoGeometry& g = motoGeometry;
  if (rb && fWheelRb && rWheelRb && g.handles && g.fPhysicsWheel && g.rPhysicsWheel && g.HandleHandRotationObj)
    return true;
  logMissing(kParts, "peças da moto incompletas no modelo (corpo, rodas físicas, guidão ou acelerador); sem física.");
  return false;
}

// The order matters. Speed is read once, before any force, and shared by all helpers. The centre
// of mass uses the gear ratio of the previous step, while the drive forces use the new one. The
// lean target must be set before controlRoll, and castAirRay must refresh isAirborne and stuntMode
// before it too; applyDriveForces still sees isAirborne from the previous step.
void ControladorDaMoto::ownerPhysicsStep(float dt) {
  if (!partsReady()) return;
  Rigidbody& body = *rb;
  const float speed = math::Magnitude(body.velocity());

  steerFrontWheels(speed);
  body.AddForce(kWorldDown * RideMath::Downforce(speed), engine::ForceMode::Force);

  // Centre of mass: the box's centre in a stunt, else the offset shifted forward under throttle.
  const float shift =
      RideMath::CentreOfMassShift(rawCustomAccelerationAxis, customSteerAxis, engineSettings.gearRatio);
  Vec3 centre = centerOfMassOffset + Vec3(0, 0, shift);
  if (stuntMode) {
    if (auto* box = GetComponent<engine::BoxCollider>()) centre = box->center();
  }
  // Written only when the value differs, so steady riding leaves the body's mass setup alone.
  if (body.centerOfMass() != centre) body.setCenterOfMass(centre);

  // Gears: a change seen from the previous step starts a clutch pause.
  if (currGear != prevGear) StartCoroutine(GearChange(kClutchPause));
  // Must be copied before currGear is overwritten, or a change would never show. Going from gear 1
  // to 2, this step ends with prevGear 1 and currGear 2; the next step sees the difference, starts
  // one pause and sets prevGear to 2, so the step after it starts none.
  prevGear = currGear;
  const RideMath::GearReading gear = RideMath::Gear(speed, gearCount());
  currGear = gear.gear;
  // changeGear starts false, so currentGear is first updated here after one clutch pause has
  // ended.
  if (changeGear) engineSettings.currentGear = gear.gear;
  engineSettings.gearRatio = gear.ratio;

  applyDriveForces(speed, dt);
  pickUpSpeed.setValue(RideMath::SpeedCue(speed));
  steerHandlebar(speed);
  placeSecondaryVisualWheel(speed);
  turnLeanAmount = RideMath::TurnLean(speed, leanCurve.Evaluate(customLeanAxis.value()));

  // Copied every step, so friction tuned during play takes effect at once: x is the static and y
  // the dynamic value. The same pairs feed the side grip in applyGrip.
  if (wheelFrictionSettings.fPhysicMaterial) {
    wheelFrictionSettings.fPhysicMaterial->staticFriction = wheelFrictionSettings.fFriction.x;
    wheelFrictionSettings.fPhysicMaterial->dynamicFriction = wheelFrictionSettings.fFriction.y;
  }
  if (wheelFrictionSettings.rPhysicMaterial) {
    wheelFrictionSettings.rPhysicMaterial->staticFriction = wheelFrictionSettings.rFriction.x;
    wheelFrictionSettings.rPhysicMaterial->dynamicFriction = wheelFrictionSettings.rFriction.y;
  }
  applyGrip();
  castAirRay();
  controlRoll(dt);
  applyWheelie();
  publishWheelSpin();
}

void ControladorDaMoto::steerFrontWheels(float speed) {
  // The main front wheel copies the handlebar's world rotation, which steerHandlebar last set in
  // the previous step. When a trick drives the handlebar instead, the wheel follows the trick.
  motoGeometry.fPhysicsWheel->transform().setRotation(motoGeometry.handles->transform().rotation());
  if (fPhysicsWheelConfigJoint) fPhysicsWheelConfigJoint->settings().axis = math::kRight;
  if (!motoGeometry.hasSecondaryFrontWheel()) return;
  const Vec3 e = transform().eulerAngles();
  // The second wheel is steered from the input instead of the handlebar, and its roll is kept at
  // 0. With a heading of 90, a curve value of 30 and steering at -0.5, it points to 75 degrees.
  motoGeometry.secondaryFPhysicsWheel->transform().setRotation(
      math::Euler(e.x, e.y + customSteerAxis * steerAngle.Evaluate(speed), 0));
  if (secondaryFPhysicsWheelConfigJoint) secondaryFPhysicsWheelConfigJoint->settings().axis = math::kRight;
}

void ControladorDaMoto::applyDriveForces(float speed, float dt) {
  Rigidbody& body = *rb;
  const float a = customAccelerationAxis;
  const float r = rawCustomAccelerationAxis;
  const Vec3 forward = transform().forward();

  Transform& grip = motoGeometry.HandleHandRotationObj->transform();
  const Quat gripTarget = r > 0 ? math::Euler(-40, 5, 0) : math::kIdentity;
  // Eases the throttle hand toward its target by a fraction of the remaining angle each step, so
  // it turns quickly at first and settles softly, and returns the same way on release.
  grip.setLocalRotation(math::Lerp(grip.localRotation(), gripTarget, 5 * dt));
  if (r > 0) {
    // Acts as a clutch: gear 0 gives 0 and cuts the wheel torque during a shift, while gear 1 and
    // above give 1, so higher gears do not multiply it. The drive force on the body does not read
    // this factor.
    const float clutch = math::Clamp01(static_cast<float>(engineSettings.currentGear));
    rWheelRb->AddTorque(transform().right() * engineSettings.torque * a * clutch, engine::ForceMode::Force);
  }

  // The drive and reverse forces push a little behind the rear wheel, along
  // the bike's own axis so that they never turn it by its heading.
  const Vec3 drivePoint = motoGeometry.rPhysicsWheel->transform().position() - forward * 0.25f;
  if (r > 0 && !isAirborne) {
    body.AddForceAtPosition(forward * engineSettings.accelerationCurve.Evaluate(engineSettings.gearRatio), drivePoint,
                            engine::ForceMode::Force);
  }
  // Speed has no sign, so this push at the rear wheel works below reversingSpeed in either
  // direction of travel. It adds to the stronger push below when both conditions hold.
  if (speed < engineSettings.reversingSpeed && r < 0 && !isAirborne) {
    body.AddForceAtPosition(-forward * engineSettings.accelerationCurve.Evaluate(a) * 0.5f, drivePoint,
                            engine::ForceMode::Force);
  }
  // The signed forward speed is needed here to tell braking from reversing: a local z of 10 is
  // slowed, -3 is still pushed backward, and -6 gets no more of this force. It acts at the centre
  // of mass, so it does not pitch the bike.
  const Vec3 localVelocity = transform().InverseTransformDirection(body.velocity());
  if (r < 0 && localVelocity.z >= -5 && !isAirborne) {
    body.AddForceAtPosition(-forward * engineSettings.accelerationCurve.Evaluate(a) * 2.0f, body.worldCenterOfMass(),
                            engine::ForceMode::Force);
  }
}

void ControladorDaMoto::steerHandlebar(float speed) {
  if (DeactivateHandles) return;
  // On a wheelie the handlebar turns against the steering input: with a curve value of 20 and
  // steering at 0.5 it stands at -10 degrees instead of 10.
  const float s = isOnWheelie ? -customSteerAxis : customSteerAxis;
  motoGeometry.handles->transform().setLocalRotation(math::AngleAxis(s * steerAngle.Evaluate(speed), RotationAxis));
}

// The position is copied from the physics wheel, while the rotation is rebuilt from the bike and
// the steering, so the visual wheel can carry the tilt that its physics wheel lacks.
void ControladorDaMoto::placeSecondaryVisualWheel(float speed) {
  if (!motoGeometry.hasSecondaryFrontWheel()) return;
  Transform& visual = motoGeometry.secondaryFVisualWheel->transform();
  const Transform& physicsWheel = motoGeometry.secondaryFPhysicsWheel->transform();
  visual.setPosition(physicsWheel.position());
  // The visual wheel follows the bike's heading and turns with the steering,
  // tilted by the (unset) tilt factors times axisAngle.
  const Vec3 e = transform().eulerAngles();
  visual.setRotation(math::Euler(e.x + xQuat * axisAngle, e.y + customSteerAxis * steerAngle.Evaluate(speed),
                                 e.z + zQuat * axisAngle));
  if (Transform* rim = visual.GetChild(0)) rim->setLocalRotation(motoGeometry.rPhysicsWheel->transform().rotation());
}

void ControladorDaMoto::applyGrip() {
  gripWheel(*motoGeometry.fPhysicsWheel, *fWheelRb, wheelFrictionSettings.fFriction);
  gripWheel(*motoGeometry.rPhysicsWheel, *rWheelRb, wheelFrictionSettings.rFriction);
  // partsReady does not cover the second front wheel, so its body is checked here before it is
  // dereferenced.
  if (motoGeometry.hasSecondaryFrontWheel() && secondaryFWheelRb)
    gripWheel(*motoGeometry.secondaryFPhysicsWheel, *secondaryFWheelRb, wheelFrictionSettings.fFriction);
}

// Damps sideways sliding by editing the velocity directly, and only while ground lies less than
// 0.5 below the wheel's centre. The wheel rolls about its local x axis, so x stays the sideways
// direction however far it has turned; y and z pass through unchanged. With a grip factor of 0.8,
// a slide of 2 becomes 1.6.
void ControladorDaMoto::gripWheel(GameObject& wheel, Rigidbody& body, Vec2 friction) {
  const Transform& t = wheel.transform();
  if (!physics().Raycast(t.position(), kWorldDown, hit) || hit.distance >= kGripRayReach) return;
  Vec3 local = t.InverseTransformDirection(body.velocity());
  local.x *= RideMath::SideGrip(friction.x, friction.y);
  body.setVelocity(t.TransformDirection(local));
}

void ControladorDaMoto::castAirRay() {
  // Starting 1 above the origin keeps the ray from beginning below the ground when the origin
  // touches it. With no ground found, isAirborne and stuntMode keep their last values. The ray
  // also overwrites the `hit` left by the grip rays, so each result must be used before the next
  // cast.
  if (!physics().Raycast(transform().position() + Vec3(0, 1, 0), kWorldDown, hit)) return;
  isAirborne = hit.distance > kAirborneDistance;
  if (hit.distance > airTimeSettings.heightThreshold && airTimeSettings.freestyle) {
    stuntMode = true;
    // Throttle turns the bike about its right axis in the same sense as the wheelie torque, and
    // brake in the opposite one. A raw throttle of 2 with sensitivity 0.1 gives an impulse of
    // -0.6.
    rb->AddTorque(transform().right() * rawCustomAccelerationAxis * -3.0f * airTimeSettings.airTimeRotationSensitivity,
                  engine::ForceMode::Impulse);
  } else {
    stuntMode = false;
  }
}

// Without freestyle the roll is imposed every step. With freestyle it is only eased toward the
// target, and in stunt mode it is left to the physics so that the rider can rotate freely.
void ControladorDaMoto::controlRoll(float dt) {
  // A sum past 360 is harmless because it is used only as an angle: a stored roll of 350 with a
  // lean of 15 gives 365, the same as 5.
  const float roll = turnLeanAmount + GroundConformity(groundConformity);
  const Vec3 e = transform().eulerAngles();
  Transform& t = transform();
  if (!airTimeSettings.freestyle) {
    t.setRotation(math::Euler(e.x, e.y, roll));
    // The roll is held, so its rate is the controller's too: a roll rate left
    // in the body would only fight the next step's roll.
    const Vec3 forward = t.forward();
    const Vec3 spin = rb->angularVelocity();
    // Removes only the part of the spin along the forward axis. With forward along z, a spin of
    // (0, 1, 3) becomes (0, 1, 0), so pitch and yaw rates survive.
    rb->setAngularVelocity(spin - forward * math::Dot(spin, forward));
  } else if (!stuntMode) {
    const float snap = airTimeSettings.groundSnapSensitivity;
    if (isAirborne) {
      // Reached with ground more than 1.5 down the ray but not beyond heightThreshold. The pitch
      // target is 0, so the bike levels out for landing.
      t.setRotation(math::Lerp(t.rotation(), math::Euler(0, e.y, roll), dt * snap));
    } else {
      // On the ground the present pitch is kept so that slopes are followed, and the roll settles
      // ten times faster: with dt 0.02 and snap 2 the weight is 0.4 instead of 0.04.
      t.setRotation(math::Lerp(t.rotation(), math::Euler(e.x, e.y, roll), dt * 10 * snap));
    }
  }
}

void ControladorDaMoto::applyWheelie() {
  Rigidbody& body = *rb;
  const float a = customAccelerationAxis;
  if (wheelieInput && a > 0) {
    body.setAngularDrag(dsCONFIG.WheelieDrag);
    const float noseUp = std::asin(std::clamp(transform().forward().y, -1.0f, 1.0f)) * math::kRad2Deg;
    const float lift = a * dsCONFIG.WheelieMultiplier * RideMath::WheelieLiftScale(noseUp, dsCONFIG.wheelieBalanceAngle);
    body.AddRelativeTorque(Vec3(-5 * lift, 0, 0), engine::ForceMode::Acceleration);
  } else {
    body.setAngularDrag(2);
  }
  if (!isOnWheelie) return;
  body.AddRelativeTorque(Vec3(0, customSteerAxis * dsCONFIG.wheelieAngularMultiplier, 0),
                         engine::ForceMode::Acceleration);
  if (rawCustomAccelerationAxis < 0)
    rWheelRb->AddRelativeTorque(Vec3(-dsCONFIG.WheelieBrakeForce, 0, 0), engine::ForceMode::Force);
  wheelieInput = rawCustomAccelerationAxis > 1;
}

// The world spin is taken into the wheel's own space, where x is the axle, so the number does not
// depend on the bike's heading. A value that is not finite is dropped and the peers keep the last
// good one.
void ControladorDaMoto::publishWheelSpin() {
  const Transform& wheel = motoGeometry.rPhysicsWheel->transform();
  const float spin = wheel.InverseTransformDirection(rWheelRb->angularVelocity()).x;
  if (std::isfinite(spin)) deltaAngularVelocity.setValue(spin);
}

}  // namespace Ridcore
