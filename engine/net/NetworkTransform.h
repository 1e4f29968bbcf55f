#pragma once
// Synchronises an object's world position and rotation (and optionally its
// local scale) from its owner to every other peer.
//
// The owner sends its pose at each network tick when it moved beyond the
// thresholds since the last pose sent (unreliable-sequenced), and once more,
// reliably, at the first tick after it stopped, so the resting pose is the
// same everywhere. Poses travel quantised (PoseQuantizer: a millimetre, a
// smallest-three rotation) and only with the parts that changed (PoseChanges). A server forwards a client owner's poses to the other clients.
// The other peers show the pose interpolated over a short buffer (see
// TransformInterpolator), applied at the start of each frame. Teleport
// moves the owner at once and reaches the others as a jump, never a glide.
//
// On the peers that do not own the object the framework makes the rigid
// bodies of its hierarchy kinematic, so that only the owner simulates.

#include <cstdint>
#include <optional>

#include "engine/math/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/PoseChanges.h"
#include "engine/net/wire/PoseQuantizer.h"
#include "engine/net/TransformInterpolator.h"
#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

struct NetworkTransformSettings {
  float positionThreshold = 0.001f;  // world units
  float rotationThreshold = 0.01f;   // degrees
  bool syncScale = false;
  float scaleThreshold = 0.001f;
  bool interpolate = true;           // false: other peers show the newest pose as it arrives
  float interpolationDelay = 0.1f;   // seconds behind the newest pose (three ticks at 30 Hz)
};

class NetworkTransform : public NetworkBehaviour {
 public:
  explicit NetworkTransform(GameObject& owner);

  NetworkTransformSettings settings;

  // Owner (or before spawn): moves the object at once; other peers jump to
  // the new pose. Logged and ignored on other peers.
  void Teleport(const Vec3& position, const Quat& rotation);
  void Teleport(const Vec3& position, const Quat& rotation, const Vec3& scale);

  // ---- Used by the framework ----
  struct Outgoing {
    wire::PoseParts pose;
    Delivery delivery;
  };
  // Called once the object is spawned on this peer; sets the bodies up.
  void startSync(double tickInterval);
  // Owner, at each tick: the pose to send, if any.
  std::optional<Outgoing> ownerUpdate();
  // Server, at each tick: the newest pose received from the client owner, to forward.
  std::optional<Outgoing> forwardUpdate();
  // A pose from a peer, stamped with the sender's tick; false when it is not
  // newer than the last one.
  bool receive(const wire::PoseParts& pose, uint32_t stamp, Delivery delivery, bool keepForForwarding);
  // Non-owner, each frame: shows the interpolated pose.
  void interpolate(double realDelta);
  // The next pose sent (or forwarded) carries every part: a peer that just
  // joined took its base from the spawn.
  void sendWholeNext() { wholeNext_ = true; }

 private:
  TransformInterpolator::Pose currentPose() const;
  void applyPose(const TransformInterpolator::Pose& pose);
  bool movedSinceSent(const TransformInterpolator::Pose& now) const;
  // The parts of `pose` to send (none when nothing to send changed); a full
  // send carries `exact` when given.
  std::optional<wire::PoseParts> partsOf(const QuantizedPose& pose, bool full,
                                         const std::optional<wire::ExactPose>& exact);
  QuantizedPose quantize(const TransformInterpolator::Pose& pose) const;
  TransformInterpolator::Pose poseOf(const QuantizedPose& pose) const;

  TransformInterpolator interpolator_;
  double tickInterval_ = 1.0 / 30.0;
  TransformInterpolator::Pose lastSent_;
  bool moving_ = false;
  bool teleportPending_ = false;
  uint8_t generation_ = 0;
  int generationSends_ = 0;  // unreliable sends that still carry the generation after a teleport
  uint32_t lastStamp_ = 0;
  PoseChanges changes_;       // owner, and a server forwarding a client's poses
  QuantizedPose received_;    // the whole pose, as the last records completed it
  std::optional<wire::ExactPose> receivedExact_;  // when the last record was exact
  bool forwardPending_ = false;
  bool wholeNext_ = false;
  bool forwardReliably_ = false;
};

}  // namespace engine
