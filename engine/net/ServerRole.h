#pragma once
// The server side of a session (server or host): admits clients, answers
// their traffic, and sends spawns, despawns, values and poses.
//
// A new connection must first say hello with the protocol's magic; it then
// gets a client id, its player object is spawned, and at the end of the
// frame it receives the welcome, every object that exists and the snapshot
// end. From a client the server accepts only values and poses of objects
// that client owns and server calls it may make; anything else is dropped
// and logged, and a client that keeps sending invalid packets is
// disconnected.
//
// Each client has a budget: a message about an object it cannot know of
// (never spawned, or despawned longer ago than a short grace) makes its
// packet invalid; server calls are bounded per packet and per second (the
// call over the bound and the rest of its packet are refused, and the
// packet counts as invalid); and lines logged about its traffic are bounded
// per second, the rest counted in a summary line.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/net/Outbox.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkConfig.h"
#include "engine/net/PeerGuard.h"
#include "engine/net/RateLimit.h"
#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class NetworkObject;
class NetworkSession;

class ServerRole {
 public:
  explicit ServerRole(NetworkSession& session);

  void handle(TransportEvent& event);
  // Once a frame: disconnects connections that have not said hello in time,
  // summarises log lines left out, forgets old despawns.
  void checkPeers();
  // Sends what the frame produced; values and poses only when a tick passed.
  void flush(bool ticked);

  // An object was spawned or despawned on the server.
  void spawned(const NetworkObject& object);
  void despawned(uint64_t objectId);

  // Admitted remote clients, in id order.
  std::vector<uint64_t> clientIds() const;

 private:
  struct Client {
    Client(PeerId peer, double now, const NetworkConfig& config);
    PeerId peer = 0;
    uint64_t id = 0;
    bool admitted = false;
    bool synced = false;  // has received the objects that existed when it was admitted
    double connectedAt = 0;
    PeerGuard guard;
    RateLimit calls;
    RateLimit logLines;
    double lastLogSummary = 0;
  };
  struct Op {
    bool spawn;
    uint64_t objectId;
  };

  void onData(PeerId peer, const TransportEvent& event);
  // Each returns false when the rest of the packet must be dropped.
  bool onMessage(PeerId peer, const wire::Message& message, Delivery delivery);
  bool onHello(PeerId peer, const wire::Hello& hello);
  bool onState(PeerId peer, const wire::State& message, Delivery delivery);
  bool onValues(PeerId peer, uint64_t objectId, uint32_t stamp, const std::vector<wire::ValueEntry>& values);
  bool onPose(PeerId peer, uint64_t objectId, uint32_t stamp, const wire::PoseParts& pose, Delivery delivery);
  bool onServerCall(PeerId peer, const wire::ServerCallRequest& message);
  // Logs an invalid packet and disconnects the client after too many; false.
  bool invalid(PeerId peer, const std::string& why);
  void info(PeerId peer, const std::string& what);
  // Logs a line about the peer's traffic within its budget.
  void report(PeerId peer, LogLevel level, const std::string& text);
  // The spawned object, or null: for an object despawned within the grace
  // with `what` logged as ignored; otherwise the packet is invalid and
  // `refused` is set.
  NetworkObject* find(PeerId peer, uint64_t objectId, const char* what, bool& refused);
  double now() const;
  // Forgets a connection; for an admitted client raises its disconnect and despawns its objects.
  void drop(PeerId peer);
  void kick(PeerId peer, const std::string& why);
  std::string describe(PeerId peer) const;
  Client* client(PeerId peer);

  void sendValues(uint32_t stamp, const std::vector<PeerId>& peers);
  void sendTransforms(uint32_t stamp, const std::vector<PeerId>& peers);
  std::vector<PeerId> peersExcept(const std::vector<PeerId>& peers, uint64_t clientId) const;
  std::optional<PeerId> peerOf(uint64_t clientId) const;
  // The client's peer when it is one of `peers`.
  std::optional<PeerId> among(const std::vector<PeerId>& peers, uint64_t clientId) const;

  NetworkSession& session_;
  std::map<PeerId, Client> clients_;
  uint64_t nextClientId_ = 1;
  std::vector<Op> ops_;
  std::set<uint64_t> unannounced_;  // spawned this frame, not sent yet
  std::map<uint64_t, double> recentDespawns_;  // object id -> real time of its despawn
  int packetCalls_ = 0;  // server calls in the packet being handled
  bool clientsJoined_ = false;  // since the last tick's poses: the next ones are whole
  Outbox outbox_;
};

}  // namespace engine
