#pragma once
// The client side of a session: says hello once connected, builds the
// objects the server spawns, applies the values and poses it sends, and
// sends its own objects' values and poses and its server calls.
//
// Traffic from the server is checked like any other: malformed packets,
// writes to values this client owns, and messages a server never sends are
// dropped and logged; a server that keeps sending them is left.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/Outbox.h"
#include "engine/net/PeerGuard.h"
#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class NetworkObject;
class NetworkSession;

class ClientRole {
 public:
  explicit ClientRole(NetworkSession& session);

  void handle(TransportEvent& event);
  // Sends the frame's server calls, and values and poses when a tick passed.
  void flush(bool ticked);
  void queueServerCall(wire::ServerCallRequest call);

 private:
  // Each returns false when the rest of the packet must be dropped.
  bool onMessage(const wire::Message& message, Delivery delivery);
  bool onWelcome(const wire::Welcome& m);
  bool onSnapshotComplete();
  bool onSpawn(const wire::Spawn& m);
  bool onDespawn(const wire::Despawn& m);
  bool onState(const wire::State& m, Delivery delivery);
  bool onValues(uint64_t objectId, uint32_t stamp, const std::vector<wire::ValueEntry>& values);
  bool onPose(uint64_t objectId, uint32_t stamp, const wire::PoseParts& pose, Delivery delivery);
  bool invalid(const std::string& why);
  void info(const std::string& what);
  // The spawned object, or null with `what` logged as ignored.
  NetworkObject* find(uint64_t objectId, const char* what);

  NetworkSession& session_;
  std::optional<PeerId> server_;
  bool welcomed_ = false;
  PeerGuard guard_;
  Outbox outbox_;
};

}  // namespace engine
