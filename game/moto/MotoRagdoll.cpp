/*
 * Detects a crash on the simulating peer and switches the bike between riding and fallen on every
 * peer. The two halves meet only in the replicated flag: the tests set it, and a later Update sees
 * that it differs from the remembered value and runs the fall or the recovery once. Update polls
 * the flag first, then measures the pitch, then tests, so the tests use this frame's pitch and are
 * skipped while the rider is down. Wheel colliders, centre of mass and cameras are reached through
 * the controller and child objects, and a missing part skips its own step while the rest goes on.
 */
#include "game/moto/MotoRagdoll.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/common/LocalOwnership.h"
#include "game/common/Tags.h"
#include "game/moto/CameraHolder.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/ManobrasController.h"
#include "game/moto/MotoRagdollJointImitation.h"
#include "game/onfoot/MotoCamera.h"
#include "game/onfoot/TrocarCamera.h"

namespace Ridcore {

namespace math = engine::math;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

// Seconds. While it runs, testForCrash() only records the speed, so the bike can settle after a
// recovery.
constexpr float kSafeTimeAfterRecovery = 5;
constexpr float kControllerSwitchDelay = 0.25f;
// Rotations closer than this (|dot| of the quaternions) count as no turn.
constexpr float kSameRotationDot = 0.999999f;

// Degrees between two rotations, 0 when they are practically the same.
float TurnBetween(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. A quarter turn
  // has a dot of about 0.707 and gives 90 degrees; turns below roughly 0.16 degrees exceed the
  // limit and count as 0.
  const float dot = std::fabs(math::Dot(a, b));
  if (dot > kSameRotationDot) return 0;
  return 2.0f * std::acos(std::fmin(dot, 1.0f)) * math::kRad2Deg;
}

}  // namespace

MotoRagdoll::~MotoRagdoll() = default;

void MotoRagdoll::Start() {
  controladorDaMoto_.reset(GetComponent<ControladorDaMoto>());
  rb_.reset(GetComponent<engine::Rigidbody>());
  // A peer that joins while the rider is down starts in that state: no
  // ragdoll and no switch until the next change.
  prevDislodged_ = dislodged.value();
}

void MotoRagdoll::ForgetMotion() {
  // The flag is needed besides the empty rotation because the last speed is still stored. It stays
  // set through any safe time and is used up by the first frame after it.
  forget_ = true;
  lastV_.reset();
}

void MotoRagdoll::Update() {
  switchFallState();
  measurePitch();
  if (simulatesHere(*this) && !dislodged.value()) testForCrash(world().time().deltaTime());
}

void MotoRagdoll::OnDestroy() {
  // The ragdoll is a separate object in the world, so a bike destroyed while its rider is down has
  // to remove it here.
  if (GameObject* ragdoll = instantiatedRagdoll.get()) world().Destroy(*ragdoll);
}

// ---------------------------------------------------------------- fall state

void MotoRagdoll::switchFallState() {
  // Acts on a change only, so a flag that stays set does not spawn a second ragdoll. The
  // remembered value is updated last, after the switch is complete.
  const bool now = dislodged.value();
  if (now == prevDislodged_) return;
  if (now) {
    fall();
  } else {
    recover();
  }
  if (auto* tricks = GetComponent<ManobrasController>()) tricks->resetActiveMembers();
  prevDislodged_ = now;
}

void MotoRagdoll::fall() {
  // With substitute colliders the switch happens at once. Without them the wheels keep carrying
  // the bike and only the controller is turned off, after the delay.
  if (GameObject* carriers = inactiveColliders.get()) {
    setWheelCollidersEnabled(false);
    carriers->SetActive(true);
    if (ControladorDaMoto* bike = controladorDaMoto_.get()) bike->setEnabled(false);
  } else {
    StartCoroutine(ControladorDaMotoToggle(false));
  }
  setCentreOfMass(true);

  const engine::Transform& at = controladorDaMoto_ ? controladorDaMoto_->transform() : transform();
  // A null result is logged and the fall continues without a ragdoll: the bike still switches, and
  // the chase camera keeps its target.
  GameObject* ragdoll = world().Instantiate(ragdollPrefab, at.position(), at.rotation());
  instantiatedRagdoll.reset(ragdoll);
  if (ragdoll) {
    if (auto* imitation = ragdoll->GetComponent<MotoRagdollJointImitation>()) {
      // The copy is created locally on each peer, so it has to be told whose rider it is and which
      // bike it fell from.
      imitation->OwnerClientId = OwnerClientId();
      imitation->fallenBike = controladorDaMoto_;
    }
  } else {
    world().log().warning("MotoRagdoll: modelo de ragdoll '" + ragdollPrefab + "' não encontrado.");
  }
  // From here on only cameras change, which concerns the simulating peer alone.
  if (!simulatesHere(*this)) return;
  if (ragdoll) {
    if (auto* holder = ragdoll->GetComponent<CameraHolder>()) {
      if (GameObject* camera = holder->camera.get()) camera->SetActive(true);
    }
  }
  // Must follow the storing of the ragdoll handle, because the new camera target is looked up
  // through it.
  retargetCamera(true);
}

void MotoRagdoll::recover() {
  if (GameObject* carriers = inactiveColliders.get()) {
    setWheelCollidersEnabled(true);
    carriers->SetActive(false);
    if (ControladorDaMoto* bike = controladorDaMoto_.get()) bike->setEnabled(true);
  } else {
    StartCoroutine(ControladorDaMotoToggle(true));
  }
  setCentreOfMass(false);
  if (GameObject* ragdoll = instantiatedRagdoll.get()) world().Destroy(*ragdoll);
  instantiatedRagdoll.reset();
  // The stored speed and rotation date from before the fall; resetting them and suspending the
  // tests keeps the recovery itself from counting as a crash.
  safeTime_ = kSafeTimeAfterRecovery;
  lastSpeed_ = 0;
  lastV_.reset();
  if (simulatesHere(*this)) retargetCamera(false);
}

engine::Routine MotoRagdoll::ControladorDaMotoToggle(bool on) {
  co_await engine::WaitForSeconds{kControllerSwitchDelay};
  // Looked up again after the wait, since the bike may be gone by then.
  ControladorDaMoto* bike = controladorDaMoto_.get();
  if (!bike) co_return;
  bike->setEnabled(on);
  // Until now the owner's controller kept writing its own centre of mass;
  // a bike still down rests on its body from here.
  if (!on && prevDislodged_) setCentreOfMass(true);
}

void MotoRagdoll::setWheelCollidersEnabled(bool enabled) {
  ControladorDaMoto* bike = controladorDaMoto_.get();
  if (!bike) {
    world().log().info("MotoRagdoll: sem ControladorDaMoto; rodas não alteradas.");
    return;
  }
  for (const auto* wheel : {&bike->motoGeometry.fPhysicsWheel, &bike->motoGeometry.rPhysicsWheel}) {
    GameObject* object = wheel->get();
    auto* sphere = object ? object->GetComponent<engine::SphereCollider>() : nullptr;
    if (!sphere) {
      world().log().info("MotoRagdoll: roda ou colisor esférico da roda ausente.");
      // A wheel without a collider is skipped so that the other one is still switched.
      continue;
    }
    sphere->setEnabled(enabled);
  }
}

void MotoRagdoll::setCentreOfMass(bool fallen) {
  ControladorDaMoto* bike = controladorDaMoto_.get();
  engine::Rigidbody* body = bike ? bike->rb.get() : nullptr;
  if (!body) {
    world().log().info("MotoRagdoll: corpo rígido da moto ausente; centro de massa não alterado.");
    return;
  }
  // Riding uses the controller's own offset, fallen the centre of the body's box. When the body or
  // the box is missing, the old centre stays.
  if (!fallen) {
    body->setCenterOfMass(bike->centerOfMassOffset);
    return;
  }
  auto* box = bike->GetComponent<engine::BoxCollider>();
  if (!box) {
    world().log().info("MotoRagdoll: colisor de caixa da moto ausente; centro de massa não alterado.");
    return;
  }
  body->setCenterOfMass(box->center());
}

TrocarCamera* MotoRagdoll::cameraPair() {
  engine::Transform* canvas = transform().Find(Tags::kCameraCanvasName);
  return canvas ? canvas->gameObject().GetComponent<TrocarCamera>() : nullptr;
}

void MotoRagdoll::retargetCamera(bool fallen) {
  TrocarCamera* pair = cameraPair();
  if (!pair) return;
  // With the second camera in use it is only hidden during the fall and shown again on recovery;
  // the chase camera's target is left alone.
  if (!pair->isCamera1Active) {
    if (engine::Camera* second = pair->camera2.get()) second->gameObject().SetActive(!fallen);
    return;
  }
  engine::Camera* first = pair->camera1.get();
  MotoCamera* chase = first ? first->gameObject().GetComponent<MotoCamera>() : nullptr;
  if (!chase) return;
  if (fallen) {
    GameObject* ragdoll = instantiatedRagdoll.get();
    // The ragdoll's first child is taken as the point to follow, so the order of children in its
    // template matters.
    engine::Transform* hips = ragdoll ? ragdoll->transform().GetChild(0) : nullptr;
    if (hips) chase->target.reset(hips);
  } else if (ControladorDaMoto* bike = controladorDaMoto_.get()) {
    if (engine::Rigidbody* body = bike->rb.get()) chase->target.reset(&body->gameObject().transform());
  }
}

// ---------------------------------------------------------------- tests

void MotoRagdoll::measurePitch() {
  const Quat rotation = transform().rotation();
  const Vec3 forward = math::Rotate(rotation, math::kForward);
  // The heading keeps the yaw alone, so the angle between it and the real forward axis is the
  // pitch without its sign: nose up or nose down by 30 both give 30. Leaning sideways turns the
  // bike about its forward axis and leaves the result unchanged.
  const Vec3 heading = math::Rotate(math::Euler(0, math::EulerAngles(rotation).y, 0), math::kForward);
  wheelieAngle = math::Angle(forward, heading);
}

void MotoRagdoll::testForCrash(float dt) {
  engine::Rigidbody* body = rb_.get();
  if (!body) return;
  const float speed = math::Magnitude(body->velocity());
  const Quat rotation = transform().rotation();
  // The rotation is not recorded here, so it is still empty when the safe time ends and the first
  // tested frame skips the rotation test.
  if (safeTime_ > 0) {
    safeTime_ -= dt;
    lastSpeed_ = speed;
    return;
  }
  // A body held still by code (parking, a freeze) or moved by code is not
  // crashing: record, test nothing.
  if (body->isKinematic() || forget_) {
    forget_ = false;
    lastSpeed_ = speed;
    lastV_ = rotation;
    return;
  }
  // Compares speeds per frame, not per second, and gaining speed counts like losing it. With a
  // threshold of 6, going from 20 to 13 is a crash and from 20 to 15 is not.
  if (std::fabs(lastSpeed_ - speed) > impactThreshold) return crash();
  lastSpeed_ = speed;
  if (wheelieAngle > AngleLimit) return crash();
  // A frame of no time (the game paused) has no rotation rate.
  if (lastV_ && dt > 0 && TurnBetween(rotation, *lastV_) / dt > angularThreshold) return crash();
  lastV_ = rotation;
}

void MotoRagdoll::crash() {
  // Only sets the flag; the simulating peer falls through the same polling in Update as the
  // others.
  dislodged.setValue(true);
  lastV_.reset();
}

}  // namespace Ridcore
