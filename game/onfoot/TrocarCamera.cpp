/*
 * Start puts the pair into a known state and keeps a handle to the bike that Owner returns at that
 * moment. Update eases camera2's local pitch towards a value computed from that bike, whether or
 * not camera2 is showing. SwitchCamera decides from the camera objects' own active flags, not from
 * isCamera1Active. With no bike at Start the tilt stays off, but switching still works.
 */
#include "game/onfoot/TrocarCamera.h"

#include "engine/core/World.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"

namespace math = engine::math;
using engine::Vec3;

namespace {

// camera2 closes this share of the gap to its pitch per second of frame time.
constexpr float kTiltRate = 5;
constexpr float kWheeliePitchShift = -20;

void SetCameraActive(engine::Camera& camera, bool active) { camera.gameObject().SetActive(active); }

}  // namespace

void TrocarCamera::Start() {
  if (!camera1) camera1.reset(engine::Camera::main(world()));
  if (engine::Camera* first = camera1.get()) SetCameraActive(*first, true);
  if (engine::Camera* second = camera2.get()) SetCameraActive(*second, false);
  Ridcore::ControladorDaMoto* owner = Ridcore::ControladorDaMoto::Owner(world());
  if (!owner) {
    world().log().warning("ControladorDaMoto.Owner está nulo ou não foi definido.");
    return;
  }
  mt_.reset(owner);
}

// The angle lies between the bike's forward direction and the same heading laid level. With an
// offset x of 10, a 30 degree wheelie gives 30 - 20 + 10 = 20, against 10 outside wheelies.
float TrocarCamera::wantedPitch(const Ridcore::ControladorDaMoto& bike) const {
  if (!bike.isOnWheelie) return cameraOffWheelieOffset.x;
  const engine::Quat rotation = bike.transform().rotation();
  const Vec3 forward = math::Rotate(rotation, math::kForward);
  const Vec3 headingForward = math::Rotate(math::Euler(0, math::EulerAngles(rotation).y, 0), math::kForward);
  return math::Angle(forward, headingForward) + kWheeliePitchShift + cameraOffWheelieOffset.x;
}

void TrocarCamera::Update() {
  Ridcore::ControladorDaMoto* bike = mt_.get();
  engine::Camera* second = camera2.get();
  if (!bike || !second) return;
  engine::Transform& t = second->transform();
  const float step = kTiltRate * world().time().deltaTime();
  t.setLocalRotation(math::Lerp(t.localRotation(), math::Euler(wantedPitch(*bike), 0, 0), step));
}

void TrocarCamera::SwitchCamera() {
  // Only the direct parent is asked for the crash state; without a parent or a MotoRagdoll on it
  // the swap goes ahead.
  if (engine::Transform* parent = transform().parent()) {
    const auto* crash = parent->gameObject().GetComponent<Ridcore::MotoRagdoll>();
    if (crash && crash->dislodged.value()) return;
  }
  engine::Camera* first = camera1.get();
  engine::Camera* second = camera2.get();
  if (!first || !second) return;
  if (first->gameObject().activeSelf()) {
    SetCameraActive(*first, false);
    SetCameraActive(*second, true);
  } else if (second->gameObject().activeSelf()) {
    SetCameraActive(*second, false);
    SetCameraActive(*first, true);
  }
}
