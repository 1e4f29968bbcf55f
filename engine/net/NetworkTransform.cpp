/*
 * Turns an owner's pose into outgoing states and incoming states into a displayed pose. startSync
 * resets both directions at spawn. On the owner, ownerUpdate compares the current pose with
 * lastSent_ and picks the delivery; elsewhere receive feeds the interpolator and interpolate
 * applies its result each frame. With keepForForwarding, receive also stores the state for
 * forwardUpdate. Stamps order the states, and a change of generation marks a teleport.
 */
#include "engine/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkPhysics.h"

namespace engine {
namespace {

// Angle in degrees between two unit rotations, exact for small angles too:
// |q1 - q2| = 2 sin(angle / 4) on the nearer of q2 and -q2.
float angleBetween(const Quat& a, const Quat& b) {
  const float minus = glm::length(glm::vec4(a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z));
  const float plus = glm::length(glm::vec4(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z));
  // A 90 degree turn gives a chord of 2 sin(22.5) = 0.765, and four times asin(0.383) gives 90
  // back. The cap at 2 keeps the asin argument within 1, beyond which the result would be NaN.
  const float chord = std::min(std::min(minus, plus), 2.0f);
  return 4.0f * std::asin(chord * 0.5f) * math::kRad2Deg;
}

}  // namespace

// These values only last until startSync builds the interpolator from the settings.
NetworkTransform::NetworkTransform(GameObject& owner) : NetworkBehaviour(owner), interpolator_(0.1, 1.0 / 30.0) {}

void NetworkTransform::Teleport(const Vec3& position, const Quat& rotation) {
  Teleport(position, rotation, transform().localScale());
}

void NetworkTransform::Teleport(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  if (IsSpawned() && !IsOwner()) {
    world().log().warning("NetworkTransform on '" + name() + "': Teleport refused, this peer does not own the object");
    return;
  }
  transform().SetPositionAndRotation(position, rotation);
  transform().setLocalScale(scale);
  if (IsSpawned()) {
    // Receivers test for inequality, so the wrap from 255 to 0 still reads as a jump.
    ++generation_;
    teleportPending_ = true;
  }
}

void NetworkTransform::startSync(double tickInterval) {
  tickInterval_ = tickInterval;
  interpolator_ = TransformInterpolator(settings.interpolationDelay, tickInterval);
  const TransformInterpolator::Pose now = currentPose();
  interpolator_.reset(now);
  lastSent_ = now;
  moving_ = false;
  teleportPending_ = false;
  generation_ = 0;
  lastStamp_ = 0;
  forward_.reset();
  forwardReliably_ = false;
  if (!IsOwner()) NetworkPhysics::makeBodiesKinematic(gameObject());
}

TransformInterpolator::Pose NetworkTransform::currentPose() const {
  return {transform().position(), transform().rotation(), transform().localScale()};
}

void NetworkTransform::applyPose(const TransformInterpolator::Pose& pose) {
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (settings.syncScale) transform().setLocalScale(pose.scale);
}

bool NetworkTransform::movedSinceSent(const TransformInterpolator::Pose& now) const {
  // Measured against the last pose sent, so slow drift adds up: at 0.0004 units per tick, the
  // default 0.001 is passed on the third tick.
  if (math::Distance(now.position, lastSent_.position) > settings.positionThreshold) return true;
  if (angleBetween(now.rotation, lastSent_.rotation) > settings.rotationThreshold) return true;
  return settings.syncScale && math::Distance(now.scale, lastSent_.scale) > settings.scaleThreshold;
}

wire::TransformState NetworkTransform::stateOf(const TransformInterpolator::Pose& pose, uint32_t stamp) const {
  wire::TransformState s;
  s.objectId = NetworkObjectId();
  s.behaviour = behaviourIndex();
  s.stamp = stamp;
  s.generation = generation_;
  s.hasScale = settings.syncScale;
  s.position = pose.position;
  s.rotation = pose.rotation;
  s.scale = pose.scale;
  return s;
}

std::optional<NetworkTransform::Outgoing> NetworkTransform::ownerUpdate(uint32_t stamp) {
  const TransformInterpolator::Pose now = currentPose();
  Delivery delivery;
  // Checked first, so a teleport goes out reliably however small the move.
  if (teleportPending_) {
    teleportPending_ = false;
    moving_ = false;
    delivery = Delivery::ReliableOrdered;
  } else if (movedSinceSent(now)) {
    moving_ = true;
    delivery = Delivery::UnreliableSequenced;
  } else if (moving_) {
    // Came to rest: the last pose once more, reliably.
    moving_ = false;
    delivery = Delivery::ReliableOrdered;
  } else {
    return std::nullopt;
  }
  lastSent_ = now;
  return Outgoing{stateOf(now, stamp), delivery};
}

std::optional<NetworkTransform::Outgoing> NetworkTransform::forwardUpdate(uint32_t stamp) {
  // Only the newest state is held, so several received between two calls go out as one, under the
  // caller's stamp.
  if (!forward_) return std::nullopt;
  Outgoing out{*forward_, forwardReliably_ ? Delivery::ReliableOrdered : Delivery::UnreliableSequenced};
  out.state.stamp = stamp;
  forward_.reset();
  forwardReliably_ = false;
  return out;
}

bool NetworkTransform::receive(const wire::TransformState& state, Delivery delivery, bool keepForForwarding) {
  // Late and duplicate states are dropped; as lastStamp_ starts at 0, so is a stamp of 0.
  if (state.stamp <= lastStamp_) return false;
  lastStamp_ = state.stamp;
  const TransformInterpolator::Pose pose{state.position, state.rotation,
                                         state.hasScale ? state.scale : transform().localScale()};
  // Sender time in seconds: stamp 60 at 30 ticks per second is 2.0.
  const double time = state.stamp * tickInterval_;
  const bool jumped = state.generation != generation_;
  if (jumped || !settings.interpolate) {
    generation_ = state.generation;
    interpolator_.jump(time, pose);
    applyPose(pose);
  } else {
    interpolator_.push(time, pose);
  }
  if (keepForForwarding) {
    forward_ = state;
    // Stays set until forwarded, so a jump overwritten by a later unreliable state still goes out
    // reliably.
    forwardReliably_ = forwardReliably_ || jumped || delivery == Delivery::ReliableOrdered;
  }
  return true;
}

void NetworkTransform::interpolate(double realDelta) {
  if (!settings.interpolate || !IsSpawned() || IsOwner()) return;
  applyPose(interpolator_.advance(realDelta));
}

}  // namespace engine
