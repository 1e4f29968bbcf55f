/*
 * Drives the rider's visible state on the bike each frame: mount key first, then speed and air
 * state for the animator, then the fallen or riding branch, and last the cue for other peers.
 * Weight changes run as coroutines that share one fade routine and stop on the shared `deactivate`
 * flag. The simulating peer uses the real speed, while the others choose between two fixed speeds
 * from a replicated flag. The crash component holds the `onBike` and `dislodged` states that
 * decide which character is shown.
 */
#include "game/moto/MotoAnimController.h"

#include <cmath>
#include <functional>

#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore {

namespace math = engine::math;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kMountSpeed = 0.1f;
constexpr float kMountLockout = 1.5f;
constexpr float kHighSpeed = 3;
// Speed given to the animator on other peers while the flag is set; it lies above the 3 m/s
// threshold, and 0 is used otherwise.
constexpr float kRemoteHighSpeedCue = 4;
constexpr float kFadeRate = 3;
constexpr float kShowWalkerDelay = 0.2f;
constexpr float kWalkerYawOffset = 80;

// Weight of a fade at t: 0 -> 1 for target 0, 1 -> 0 for target 1.
float FadeWeight(float target, float t) { return math::Clamp01(std::fmin(std::fabs(target - t), 1.0f) * 1.1f - 0.05f); }

// Accepts null, so the optional helmet and standing character need no check at the call sites.
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void MotoAnimController::Start() {
  if (engine::Transform* parent = transform().parent()) {
    controladorDaMoto.reset(parent->gameObject().GetComponent<ControladorDaMoto>());
    motoRagdoll.reset(parent->gameObject().GetComponent<MotoRagdoll>());
  }
  if (GameObject* target = hipIK.get()) {
    if (engine::Transform* rigObject = target->transform().parent()) {
      rig.reset(rigObject->gameObject().GetComponent<engine::Rig>());
    }
  }
  anim.reset(GetComponent<engine::Animator>());
  // With no crash component the rider counts as mounted.
  const bool onBike = !motoRagdoll || motoRagdoll->onBike;
  SetShown(characterGeometry.get(), onBike);
  SetShown(helmet.get(), onBike);
  SetShown(externalCharacter.get(), !onBike);
  setConstraintWeight(leftFootIK.get(), 0);
}

float MotoAnimController::forwardSpeed() const {
  ControladorDaMoto* bike = controladorDaMoto.get();
  engine::Rigidbody* body = bike ? bike->rb.get() : nullptr;
  if (!body) return 0;
  // Only motion along the bike's own forward axis counts: reversing at 2 m/s gives -2, and a pure
  // sideways slide gives 0.
  return bike->transform().InverseTransformDirection(body->velocity()).z;
}

void MotoAnimController::Update() {
  const float dt = world().time().deltaTime();
  const bool owner = simulatesHere(*this);
  MotoRagdoll* crash = motoRagdoll.get();
  engine::Animator* animator = anim.get();

  mountKey();
  // The clamp ends the countdown on exactly 0, which the `waitTime != 0` test in mountKey relies
  // on.
  waitTime = math::Clamp(waitTime - dt, 0.0f, kMountLockout);
  if (owner) {
    speed = forwardSpeed();
    if (animator) animator->SetFloat(kSpeed, speed);
  }
  if (ControladorDaMoto* bike = controladorDaMoto.get()) isAirborne = bike->isAirborne;
  if (animator) animator->SetBool(kIsAirborne, isAirborne);

  const bool fallen = crash && crash->dislodged.value();
  if (fallen) {
    // Repeated on each frame of the fall, so the rider stays hidden until `dislodged` is cleared.
    showRider(false);
    if (owner) {
      setCapsule(false);
      if (world().system<engine::Input>().GetKeyDown(engine::KeyCode::R)) Respawn();
    }
  } else if (!isAirborne && crash && crash->onBike) {
    followFootClips();
  }

  if (owner) {
    isSpeedHigh.setValue(speed > kHighSpeed);
  } else {
    // Respawn shows the body only on the peer that runs it; the other peers bring it back here
    // once `dislodged` reads false.
    if (!fallen) showRider(true);
    if (animator) animator->SetFloat(kSpeed, isSpeedHigh.value() ? kRemoteHighSpeedCue : 0.0f);
  }
}

void MotoAnimController::mountKey() {
  if (!characterGeometry || !externalCharacter) return;
  // Only this peer's own rider gets on and off: another rider's copy follows
  // its owner, not this keyboard.
  if (!simulatesHere(*this)) return;
  if (!world().system<engine::Input>().GetKeyDown(engine::KeyCode::Return)) return;
  MotoRagdoll* crash = motoRagdoll.get();
  // The lockout of 1.5 s outlasts the fade and the swap to the standing character, about 0.53 s
  // together, so two mount changes do not overlap.
  if (!crash || forwardSpeed() > kMountSpeed || waitTime != 0) return;
  waitTime = kMountLockout;
  placeExternalCharacter();
  crash->onBike = !crash->onBike;
  if (engine::Animator* animator = anim.get()) animator->Play(crash->onBike ? kOnBikeState : kOffBikeState);
  // The state was flipped just above, so this acts on the new one. The argument is the weight the
  // fade leaves: 0 after mounting raises the rig to 1, and 1 after dismounting lowers it to 0.
  StartCoroutine(AdjustRigWeight(crash->onBike ? 0.0f : 1.0f));
}

void MotoAnimController::placeExternalCharacter() {
  GameObject* walker = externalCharacter.get();
  GameObject* body = characterGeometry.get();
  if (!walker || !body) return;
  // Half a metre to the left of the root and 0.1 m forward, measured along the rider object's
  // axes.
  const Vec3 at = body->transform().root().position() - 0.5f * transform().right() + 0.1f * transform().forward();
  walker->transform().setPosition(at);
}

void MotoAnimController::showRider(bool shown) {
  SetShown(characterGeometry.get(), shown);
  SetShown(helmet.get(), shown);
}

void MotoAnimController::setCapsule(bool enabled) {
  if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->setEnabled(enabled);
}

void MotoAnimController::Respawn() {
  showRider(true);
  setCapsule(true);
  // Without this, the next Update would find the rider still fallen and hide the body again.
  if (MotoRagdoll* crash = motoRagdoll.get()) crash->dislodged.setValue(false);
}

void MotoAnimController::followFootClips() {
  engine::Animator* animator = anim.get();
  if (!animator) return;
  const auto clips = animator->GetCurrentAnimatorClipInfo(0);
  if (clips.empty() || !clips.front().clip) return;
  clipInfoCurrent = clips.front().clip->name();
  const std::string& was = clipInfoLast;
  const std::string& now = clipInfoCurrent;
  // The argument is again the starting weight: setting off raises the `leftFootIK` constraint to
  // 1, and returning to idle lowers it to 0. Only a change between two listed clips starts a fade,
  // so a clip that keeps playing does not restart it.
  if (was == kIdleClip && now == kIdleToStartClip) StartCoroutine(LeftFootIK(0));
  if (was == kIdleToStartClip && now == kIdleClip) StartCoroutine(LeftFootIK(1));
  if (was == kReverseClip && now == kIdleClip) StartCoroutine(LeftFootIdleIK(0));
  if (was == kIdleClip && now == kReverseClip) StartCoroutine(LeftFootIdleIK(1));
  // Not updated while the bike is airborne or the rider is down, so the first check afterwards
  // compares with the clip from before.
  clipInfoLast = clipInfoCurrent;
}

// ---------------------------------------------------------------- fades

namespace {

// Steps a fade once per frame for about 1/3 s, giving `apply` the weight for
// `target`; `world` and `deactivate` belong to the behaviour that runs it
// and outlive the routine. Unless stopped by `deactivate`, the last step writes the end
// weight itself, so the fade lands on 0 or 1 at any frame rate.
engine::Routine Fade(engine::World* world, const bool* deactivate, float target, std::function<void(float)> apply) {
  float t = 0;
  while (t <= 1 && !*deactivate) {
    // For target 1 the weight is 1 at t = 0, 0.5 at t = 0.5 and 0 at t = 1; target 0 runs the
    // other way. The slight stretch in FadeWeight holds the ends flat for a moment.
    apply(FadeWeight(target, t));
    co_await engine::NextFrame{};
    t += kFadeRate * world->time().deltaTime();
  }
  // Frame steps rarely hit t = 1: at 0.1 s per frame t goes 0, 0.3, 0.6, 0.9, 1.2, and the loop
  // ends with the weight short of its end.
  if (!*deactivate) apply(FadeWeight(target, 1));
}

}  // namespace

engine::Routine MotoAnimController::AdjustRigWeight(float target) {
  StartCoroutine(LeftFootIK(1));
  // When mounting, the body is shown before the fade so the rig blends on a visible rider. When
  // dismounting, the swap waits until the fade is over.
  if (target == 0) {
    SetShown(characterGeometry.get(), true);
    SetShown(externalCharacter.get(), false);
  }
  co_await Fade(&world(), &deactivate, target, [this](float w) {
    if (engine::Rig* r = rig.get()) r->setWeight(w);
  });
  if (target != 1) co_return;
  co_await engine::WaitForSeconds{kShowWalkerDelay};
  SetShown(characterGeometry.get(), false);
  GameObject* walker = externalCharacter.get();
  if (!walker) co_return;
  walker->SetActive(true);
  // Placed a second time because the bike may have moved since the key press.
  placeExternalCharacter();
  const Vec3 euler = walker->transform().eulerAngles();
  // Only the heading is replaced: a root yaw of 30 gives 110, while the character keeps its own
  // pitch and roll.
  const float yaw = transform().root().eulerAngles().y + kWalkerYawOffset;
  walker->transform().setRotation(math::Euler(euler.x, yaw, euler.z));
}

engine::Routine MotoAnimController::LeftFootIK(float target) {
  co_await Fade(&world(), &deactivate, target, [this](float w) {
    setConstraintWeight(leftFootIK.get(), w);
    // Keeps the two foot constraints complementary, 0.3 against 0.7. The weight is read back from
    // the component, so if `leftFootIK` has no constraint it counts as 0 and the idle one gets 1.
    setConstraintWeight(leftFootIdleIK.get(), 1 - constraintWeight(leftFootIK.get()));
  });
}

engine::Routine MotoAnimController::LeftFootIdleIK(float target) {
  co_await Fade(&world(), &deactivate, target, [this](float w) { setConstraintWeight(leftFootIdleIK.get(), w); });
}

void MotoAnimController::setConstraintWeight(GameObject* carrier, float weight) {
  auto* constraint = carrier ? carrier->GetComponent<engine::TwoBoneIKConstraint>() : nullptr;
  if (constraint) constraint->setWeight(weight);
}

float MotoAnimController::constraintWeight(GameObject* carrier) const {
  auto* constraint = carrier ? carrier->GetComponent<engine::TwoBoneIKConstraint>() : nullptr;
  // A missing carrier or constraint reads as weight 0.
  return constraint ? constraint->weight() : 0;
}

}  // namespace Ridcore
