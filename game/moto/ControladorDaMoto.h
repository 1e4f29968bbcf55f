#pragma once
// The bike's central networked component, on the root of every bike on every
// peer.
//
// On the peer that owns the bike it takes the rider's controls once per frame
// (applyControls, called by the on-screen controls ControladorCelular or by
// anything else that rides the bike) and turns them into forces every physics
// step,
// shifts gears with a clutch pause, holds the roll at the lean target,
// publishes the replicated values that let the other peers draw the bike,
// drives the rider's lean targets and detects wheelies with two short rays.
// On every other peer it only draws: it spins the wheels from the replicated
// wheel spin, shows the rider's name on a name plate and keeps a marker on
// the minimap.
//
// A bike that is not network-spawned (a scene without a session) is its own
// local owner. Missing scene partners (chat panel, follow camera, minimap,
// rider pose) are logged once and skipped.

#include <bitset>
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/net/wire/FixedText.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/AirTimeSettings.h"
#include "game/moto/DSCONFIG.h"
#include "game/moto/EngineSettings.h"
#include "game/moto/MotoGeometry.h"
#include "game/moto/WheelFrictionSettings.h"

namespace engine {
class PhysicsWorld;
class RectTransform;
class World;
}  // namespace engine

namespace Ridcore {

class Console;
class MotoProceduralIKHandler;

class ControladorDaMoto : public engine::NetworkBehaviour {
 public:
  explicit ControladorDaMoto(engine::GameObject& owner);
  ~ControladorDaMoto() override;

  // The local peer's bike: set when that bike starts and never cleared; null
  // once it was destroyed (or before any local bike started).
  static ControladorDaMoto* Owner(engine::World& world);

  // Whether this peer simulates the bike: it owns it, or it is not spawned.
  bool isLocalBike() const;

  // ---- Template settings and state, in declaration order ----
  EngineSettings engineSettings;
  MotoGeometry motoGeometry;
  WheelFrictionSettings wheelFrictionSettings;
  DSCONFIG dsCONFIG;
  // Handlebar angle in degrees over speed.
  engine::AnimationCurve steerAngle;
  // x = sensitivity, y = gravity of the button steering.
  engine::Vec2 steerControls{2, 2};
  // Local axis about which the handlebar turns.
  engine::Vec3 RotationAxis{0, 1, 0};
  // Lean angle in degrees over the lean axis (-1..1).
  engine::AnimationCurve leanCurve;
  // Tilt factor of the optional second front wheel's visual rotation.
  float axisAngle = 0;
  // Local centre of mass of the bike body outside stunts.
  engine::Vec3 centerOfMassOffset{0, 0, 0};
  // The ground is more than 0.5 below the bike's origin.
  bool isAirborne = false;
  // In free air control above `heightThreshold`.
  bool stuntMode = false;
  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<engine::Rigidbody> fWheelRb;
  engine::Handle<engine::Rigidbody> secondaryFWheelRb;
  engine::Handle<engine::Rigidbody> rWheelRb;
  // Tilt factors of the second front wheel's visual rotation (nothing sets them).
  float xQuat = 0;
  float zQuat = 0;
  // Roll target in degrees from the lean axis.
  float turnLeanAmount = 0;
  // Last result of the grip and air rays.
  engine::RaycastHit hit;
  // Steering input, -1..1, negative = left.
  float customSteerAxis = 0;
  // Smoothed throttle (+) or brake/reverse (-), -1..1.
  float customAccelerationAxis = 0;
  // Twice the sum of the pressed throttle and brake button directions.
  float rawCustomAccelerationAxis = 0;
  // Lean input, -1..1 (replicated, owner writes).
  engine::NetworkVariable<float> customLeanAxis;
  // Speed cue min(0.2 * speed, 1) (replicated, owner writes).
  engine::NetworkVariable<float> pickUpSpeed;
  engine::Handle<engine::ConfigurableJoint> fPhysicsWheelConfigJoint;
  engine::Handle<engine::ConfigurableJoint> secondaryFPhysicsWheelConfigJoint;
  // The rider's procedural pose, on the bike or its children.
  engine::Handle<MotoProceduralIKHandler> dsMPIKH;
  // Selects the roll source of GroundConformity.
  bool groundConformity = false;
  // Roll stored by GroundConformity(true), degrees in [0, 360).
  float groundZ = 0;
  AirTimeSettings airTimeSettings;
  // Gear computed this step and the one of the previous step.
  int32_t currGear = 0;
  int32_t prevGear = 0;
  // True once a clutch pause has ended; while false `currentGear` is not updated.
  bool changeGear = false;
  // The rider asks for a wheelie.
  bool wheelieInput = false;
  // Only the rear wheel touches the ground (owner, every frame).
  bool isOnWheelie = false;
  // Rear wheel spin in radians per second about its own x axis (replicated, owner writes).
  engine::NetworkVariable<float> deltaAngularVelocity;
  // Rider name, UTF-8, at most 29 bytes (replicated, owner writes at start).
  engine::NetworkVariable<engine::FixedString32> playerName;
  // Template of the name plate shown over bikes of other peers.
  std::string NamePlatePrefab;
  engine::Handle<engine::GameObject> NamePlate;
  // Last chat text, UTF-8, at most 509 bytes (replicated, owner writes).
  engine::NetworkVariable<engine::FixedString512> message;
  engine::Handle<Console> console;
  // This bike's marker on the minimap (other peers).
  engine::Handle<engine::RectTransform> UserInstance;
  // A trick drives the handlebar; the physics step leaves it alone.
  bool DeactivateHandles = false;
  // The minimap marker shows a non-empty name (other peers).
  bool isNameSet = false;
  // The last non-zero steering on a wheelie was to the left.
  bool lastLeft = false;

  // What the rider asks of the bike in one frame, as the controls smoothed it.
  struct Controls {
    // Steering, -1..1, negative = left.
    float steer = 0;
    // Smoothed throttle (+) or brake/reverse (-), -1..1.
    float acceleration = 0;
    // Twice the sum of the pressed throttle and brake directions.
    float rawAcceleration = 0;
    // Lean, -1..1.
    float lean = 0;
    // The rider asks for a wheelie.
    bool wheelie = false;
  };

  // ---- Interfaces ----
  // The bike's one input entry point, once per frame on the peer that
  // simulates it (ignored elsewhere): the axes go to customSteerAxis,
  // customAccelerationAxis, rawCustomAccelerationAxis and customLeanAxis; the
  // wheelie request goes to wheelieInput unless the bike is on a wheelie,
  // where the physics step keeps the request only while the throttle is held
  // fully. Nothing else writes wheelieInput.
  void applyControls(const Controls& controls);
  // The roll term of the lean target, degrees in [0, 360). With `toggle` and
  // no lean target (turnLeanAmount 0) it stores and returns the present roll;
  // while a lean is applied it returns the roll stored before it, so the lean
  // never feeds back into its own target. Without `toggle` it returns the
  // stored value.
  float GroundConformity(bool toggle);
  // The clutch pause: `currentGear` reads 0 and stays unchanged for `time`
  // seconds of game time. Every gear change starts one; none is cancelled.
  engine::Routine GearChange(float time);
  // Change handler of `message`: texts of 2 bytes or more reach the chat
  // panel as "name: text", on every peer.
  void AddToConsole(const engine::FixedString512& p, const engine::FixedString512& c);

  // The gear count in use: numOfGears, or 1 (logged once) when it is below 1.
  int32_t gearCount();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  struct OwnerSlot {
    engine::Handle<ControladorDaMoto> owner;
  };
  enum Missing { kConsole, kCamera, kRiderPose, kMinimap, kNamePlate, kParts, kGears, kMissingCount };

  void startOwner();
  void startOtherPeer();
  void ignoreWheelCollisions();
  void updateOwner(float dt);
  void updateOtherPeer();
  void ownerPhysicsStep(float dt);
  void otherPeerPhysicsStep(float dt);
  void spinRim(float dt);
  void steerFrontWheels(float speed);
  void applyDriveForces(float speed, float dt);
  void steerHandlebar(float speed);
  void placeSecondaryVisualWheel(float speed);
  void applyGrip();
  void gripWheel(engine::GameObject& wheel, engine::Rigidbody& body, engine::Vec2 friction);
  void castAirRay();
  void controlRoll(float dt);
  void applyWheelie();
  void publishWheelSpin();
  void detectWheelie();
  void showMarkerName();
  bool partsReady();
  // Logs `what` once per bike for each kind of missing partner.
  void logMissing(Missing kind, const std::string& what);
  engine::PhysicsWorld& physics();

  std::bitset<kMissingCount> logged_;
};

}  // namespace Ridcore
