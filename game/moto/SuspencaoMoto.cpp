#include "game/moto/SuspencaoMoto.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HoldStill.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

float SuspencaoMoto::AngleBetween(const Quat& a, const Quat& b) {
  const float dot = std::abs(math::Dot(a, b));
  if (dot > 0.999999f) return 0;
  return 2 * std::acos(std::min(dot, 1.0f)) * math::kRad2Deg;
}

void SuspencaoMoto::Awake() {
  // The rest poses are the built layout's, before any physics step moves the parts.
  if (engine::GameObject* s = spring.get()) initialSpringScale = s->transform().localScale();
  if (engine::GameObject* f = fSuspension.get()) fSuspensionInitialPos = f->transform().localPosition();
  if (engine::GameObject* r = rSuspension.get()) rSuspensionAngleInitialRot = r->transform().localRotation();
}

void SuspencaoMoto::Start() {
  subscribeWhenListening();
  controladorDaMoto.reset(GetComponent<ControladorDaMoto>());
  setUpJoints();
  // The parts and what hangs on them (the wheels).
  for (engine::GameObject* part : {fSuspension.get(), rSuspension.get()}) {
    if (!part) continue;
    for (engine::Rigidbody* body : part->GetComponentsInChildren<engine::Rigidbody>()) held_.emplace_back(body);
  }
  holdPartsWithFrame();
}

void SuspencaoMoto::FixedUpdate() { holdPartsWithFrame(); }

void SuspencaoMoto::holdPartsWithFrame() {
  // A copy's parts are posed from the owner's values, not simulated. On the
  // owner they and the wheels on them are held while the frame's own body
  // is (a bike held still and placed by code): a body left free would take
  // the frame's placement for a sweep at its speed and be thrown off.
  const auto* frame = GetComponent<engine::Rigidbody>();
  const bool held = !simulatesHere(*this) || (frame && frame->isKinematic());
  if (held == partsHeld_) return;  // only a change holds or lets go
  partsHeld_ = held;
  // Under a reason of its own, so a body kinematic by design or held for
  // another reason keeps that state once the frame lets go.
  for (const engine::Handle<engine::Rigidbody>& entry : held_) {
    engine::Rigidbody* body = entry.get();
    if (!body) continue;
    if (partsHeld_) {
      HoldStill::hold(*body, HoldStill::kFrame);
    } else {
      HoldStill::release(*body, HoldStill::kFrame);
    }
  }
}

void SuspencaoMoto::setUpJoints() {
  ConfigurableJoint* front = fSuspension ? fSuspension->GetComponent<ConfigurableJoint>() : nullptr;
  ConfigurableJoint* rear = rSuspension ? rSuspension->GetComponent<ConfigurableJoint>() : nullptr;
  if (!enable) {
    if (front) front->settings().yMotion = ConfigurableJointMotion::Locked;
    if (rear) rear->settings().angularXMotion = ConfigurableJointMotion::Locked;
    return;
  }
  if (front) {
    auto& s = front->settings();
    s.yMotion = ConfigurableJointMotion::Limited;
    s.linearLimit = {kFrontLimit, 0, 0};
    s.linearLimitSpring = {kFrontLimitSpring, kFrontLimitDamper};
    s.yDrive = {frontSpring, frontDamper, std::numeric_limits<float>::max()};
  }
  if (rear) {
    auto& s = rear->settings();
    s.angularXMotion = ConfigurableJointMotion::Free;
    s.angularXDrive = {rearSpring, rearDamper, std::numeric_limits<float>::max()};
  }
}

void SuspencaoMoto::subscribeWhenListening() {
  if (t.active()) return;
  engine::NetworkManager* manager = engine::NetworkManager::Singleton(world());
  if (!manager || !manager->IsListening()) return;
  t = manager->OnTick.subscribe([this] { tick(); });
}

void SuspencaoMoto::tick() {
  if (!simulatesHere(*this)) return;
  if (engine::GameObject* f = fSuspension.get()) {
    fSuspensionElevation.setValue(math::Distance(f->transform().localPosition(), fSuspensionInitialPos));
  }
  if (engine::GameObject* r = rSuspension.get()) {
    rSuspensionAngle.setValue(AngleBetween(rSuspensionAngleInitialRot, r->transform().localRotation()));
  }
}

void SuspencaoMoto::Update() {
  subscribeWhenListening();
  if (enable) bendMeshes();
  if (!simulatesHere(*this)) poseCopy();
}

void SuspencaoMoto::OnDestroy() { t.reset(); }

void SuspencaoMoto::bendMeshes() {
  if (engine::GameObject* mesh = frontSuspensionMesh.get()) {
    const MotoGeometry* geometry = controladorDaMoto ? &controladorDaMoto->motoGeometry : nullptr;
    if (geometry && geometry->handles) mesh->transform().setRotation(geometry->handles->transform().rotation());
    // The fork's lower legs hold the axle: they sit on the front physics
    // wheel, wherever its joint to the fork body gives under load (held
    // parts stay as they are on the frame).
    if (!partsHeld_ && geometry && geometry->fPhysicsWheel) {
      mesh->transform().setPosition(geometry->fPhysicsWheel->transform().position());
    }
  }
  engine::GameObject* s = spring.get();
  engine::GameObject* arm = rSuspension.get();
  if (!s || !arm) return;
  const float pitch = math::SignedAngle180(arm->transform().eulerAngles().x);
  if (pitch <= 0 || pitch >= kSpringRange) return;
  s->transform().setLocalScale({initialSpringScale.x, initialSpringScale.y - math::Clamp01(pitch / kSpringRange),
                                initialSpringScale.z});
}

void SuspencaoMoto::poseCopy() {
  if (engine::GameObject* r = rSuspension.get()) {
    const float angle = math::Clamp(rSuspensionAngle.value(), 0.0f, kMaxArmAngle);
    r->transform().setLocalRotation(rSuspensionAngleInitialRot * math::AngleAxis(angle, math::kRight));
  }
  if (engine::GameObject* f = fSuspension.get()) {
    const float travel = math::Clamp(fSuspensionElevation.value(), 0.0f, kMaxTravel);
    f->transform().setLocalPosition(fSuspensionInitialPos + fSuspensionDirection * travel);
  }
}

}  // namespace Ridcore
