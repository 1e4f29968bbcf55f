/*
 * Sends one object's pose as quantised, partial records and turns arriving ones back into motion.
 * startSync must run first: it gives the sending and receiving sides one base pose and resets the
 * counters. At a tick, ownerUpdate reads the live transform, or forwardUpdate the last pose
 * received, and both build the record through partsOf, sharing its change tracking and teleport
 * generation. receive merges a record into the whole pose and hands it to the interpolator, which
 * interpolate reads each frame.
 */
#include "engine/net/NetworkTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkPhysics.h"

namespace engine {
namespace {

// Angle in degrees between two unit rotations, exact for small angles too:
// |q1 - q2| = 2 sin(angle / 4) on the nearer of q2 and -q2.
float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the shorter of the two distances counts. Rotations 180
  // degrees apart are 1.414 away both ways; asin(0.707) is 45 degrees, and times 4 gives 180.
  const float minus = glm::length(glm::vec4(a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z));
  const float plus = glm::length(glm::vec4(a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z));
  const float chord = std::min(std::min(minus, plus), 2.0f);
  return 4.0f * std::asin(chord * 0.5f) * math::kRad2Deg;
}

// Unreliable poses that carry the new generation after a teleport (a second
// at 30 Hz), so that one arriving before the reliable teleport still jumps.
constexpr int kGenerationSends = 30;

}  // namespace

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
  // Before the spawn this only places the object; startSync then takes that pose as its base.
  if (IsSpawned()) {
    // Receivers test the generation for inequality only, so the wrap from 255 to 0 still reads as
    // a new teleport.
    ++generation_;
    generationSends_ = kGenerationSends;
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
  generationSends_ = 0;
  lastStamp_ = 0;
  received_ = quantize(now);
  receivedExact_.reset();
  changes_.reset(received_);
  forwardPending_ = false;
  forwardReliably_ = false;
  wholeNext_ = false;
  if (!IsOwner()) NetworkPhysics::makeBodiesKinematic(gameObject());
}

TransformInterpolator::Pose NetworkTransform::currentPose() const {
  return {transform().position(), transform().rotation(), transform().localScale()};
}

void NetworkTransform::applyPose(const TransformInterpolator::Pose& pose) {
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (settings.syncScale) transform().setLocalScale(pose.scale);
}

// Compares with the last pose sent, not the last tick, so slow drift adds up: at 0.0004 units a
// tick and a threshold of 0.001, the third tick (0.0012) sends.
bool NetworkTransform::movedSinceSent(const TransformInterpolator::Pose& now) const {
  if (math::Distance(now.position, lastSent_.position) > settings.positionThreshold) return true;
  if (angleBetween(now.rotation, lastSent_.rotation) > settings.rotationThreshold) return true;
  return settings.syncScale && math::Distance(now.scale, lastSent_.scale) > settings.scaleThreshold;
}

QuantizedPose NetworkTransform::quantize(const TransformInterpolator::Pose& pose) const {
  return PoseQuantizer::quantize(pose.position, pose.rotation, pose.scale);
}

TransformInterpolator::Pose NetworkTransform::poseOf(const QuantizedPose& pose) const {
  return {PoseQuantizer::positionOf(pose), PoseQuantizer::rotation(pose.rotation),
          settings.syncScale ? pose.scale : transform().localScale()};
}

// Uses up a requested whole send and one of the remaining generation sends, so call it only for a
// record that goes out.
std::optional<wire::PoseParts> NetworkTransform::partsOf(const QuantizedPose& pose, bool full,
                                                         const std::optional<wire::ExactPose>& exact) {
  full = full || std::exchange(wholeNext_, false);
  wire::PoseParts parts = changes_.next(pose, settings.syncScale, full);
  if (parts.empty()) return std::nullopt;
  if (full && exact) {
    // The exact numbers replace the quantised position and rotation, so neither travels twice;
    // scale stays in its own part.
    parts.exact = exact;
    parts.position = {};
    parts.rotation.reset();
  }
  if (full || generationSends_ > 0) parts.generation = generation_;
  if (generationSends_ > 0) --generationSends_;
  const NetworkObject* object = networkObject();
  // A record without an index means the object's first transform, as ObjectSync::findTransform
  // resolves it.
  if (!object || object->firstTransform != behaviourIndex()) parts.behaviour = behaviourIndex();
  return parts;
}

std::optional<NetworkTransform::Outgoing> NetworkTransform::ownerUpdate() {
  const TransformInterpolator::Pose now = currentPose();
  Delivery delivery;
  // A teleport comes before the movement test, since its jump must go out reliably even when it is
  // shorter than the thresholds.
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
  const bool reliable = delivery == Delivery::ReliableOrdered;
  auto parts = partsOf(quantize(now), reliable,
                       reliable ? std::optional(wire::ExactPose{now.position, now.rotation}) : std::nullopt);
  if (!parts) return std::nullopt;
  return Outgoing{std::move(*parts), delivery};
}

std::optional<NetworkTransform::Outgoing> NetworkTransform::forwardUpdate() {
  if (!std::exchange(forwardPending_, false)) return std::nullopt;
  const Delivery delivery = std::exchange(forwardReliably_, false) ? Delivery::ReliableOrdered
                                                                   : Delivery::UnreliableSequenced;
  auto parts = partsOf(received_, delivery == Delivery::ReliableOrdered, receivedExact_);
  if (!parts) return std::nullopt;
  return Outgoing{std::move(*parts), delivery};
}

bool NetworkTransform::receive(const wire::PoseParts& parts, uint32_t stamp, Delivery delivery,
                               bool keepForForwarding) {
  // Nothing is touched before this test: a record with an equal or older stamp, such as one
  // overtaken by the other delivery, is dropped whole.
  if (stamp <= lastStamp_) return false;
  lastStamp_ = stamp;
  PoseChanges::apply(received_, parts);
  TransformInterpolator::Pose pose = poseOf(received_);
  // Overwritten by each record, so a forward cannot pair exact numbers with a newer quantised
  // pose.
  receivedExact_ = parts.exact;
  if (parts.exact) {
    pose.position = parts.exact->position;
    pose.rotation = parts.exact->rotation;
  }
  const double time = stamp * tickInterval_;
  const bool jumped = parts.generation && *parts.generation != generation_;
  if (jumped) {
    generation_ = *parts.generation;
    generationSends_ = kGenerationSends;
  }
  // With interpolation off, interpolate() returns early, so the pose has to be applied here.
  if (jumped || !settings.interpolate) {
    interpolator_.jump(time, pose);
    applyPose(pose);
  } else {
    interpolator_.push(time, pose);
  }
  if (keepForForwarding) {
    forwardPending_ = true;
    // Stays set until the next forward: a reliable record followed by an unreliable one before
    // that tick still leaves reliably, with the later pose.
    forwardReliably_ = forwardReliably_ || jumped || delivery == Delivery::ReliableOrdered;
  }
  return true;
}

void NetworkTransform::interpolate(double realDelta) {
  if (!settings.interpolate || !IsSpawned() || IsOwner()) return;
  applyPose(interpolator_.advance(realDelta));
}

}  // namespace engine
