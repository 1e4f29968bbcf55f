/*
 * Runs the server's half of a session around one table of connections keyed by peer. Incoming
 * packets are decoded and their messages checked against what the sender may do; a false result
 * climbs back through the handlers and ends the packet. Spawns and despawns are queued as they
 * happen, and flush turns the queue, dirty values and poses into outbox messages. Handling a
 * message can remove its sender, so client records are looked up again rather than kept.
 */
#include "engine/net/ServerRole.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkVariableBase.h"
#include "engine/net/ObjectSync.h"
#include "engine/net/Overloaded.h"
#include "engine/net/ServerCallBase.h"

namespace engine {

ServerRole::ServerRole(NetworkSession& session) : session_(session) {}

ServerRole::Client::Client(PeerId p, double now, const NetworkConfig& config)
    : peer(p),
      connectedAt(now),
      guard(config.invalidMessageLimit, config.invalidMessageWindow),
      calls(config.maxServerCallsPerSecond, 1.0),
      logLines(config.maxLogLinesPerSecond, 1.0),
      lastLogSummary(now) {}

double ServerRole::now() const { return session_.world().time().unscaledTime(); }

ServerRole::Client* ServerRole::client(PeerId peer) {
  auto it = clients_.find(peer);
  return it == clients_.end() ? nullptr : &it->second;
}

std::string ServerRole::describe(PeerId peer) const {
  auto it = clients_.find(peer);
  if (it != clients_.end() && it->second.admitted) return "client " + std::to_string(it->second.id);
  return "connection " + std::to_string(peer);
}

std::vector<uint64_t> ServerRole::clientIds() const {
  std::vector<uint64_t> ids;
  for (const auto& [peer, c] : clients_) {
    if (c.admitted) ids.push_back(c.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::optional<PeerId> ServerRole::peerOf(uint64_t clientId) const {
  for (const auto& [peer, c] : clients_) {
    // Testing admitted keeps a lookup of id 0 from matching a connection that has not said hello
    // yet, whose id is 0 too.
    if (c.admitted && c.id == clientId) return peer;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- receive

void ServerRole::handle(TransportEvent& event) {
  switch (event.type) {
    case TransportEvent::Type::Connected:
      clients_.insert_or_assign(event.peer, Client(event.peer, now(), session_.config()));
      return;
    case TransportEvent::Type::Disconnected:
      if (Client* c = client(event.peer); c && c->admitted) {
        session_.log().info("Network: client " + std::to_string(c->id) + " disconnected");
      }
      drop(event.peer);
      return;
    case TransportEvent::Type::Data:
      onData(event.peer, event);
      return;
  }
}

void ServerRole::checkPeers() {
  const double time = now();
  // Peers to disconnect are collected first, because kick erases the entry from clients_, which
  // the loop is still walking.
  std::vector<PeerId> silent;
  for (auto& [peer, c] : clients_) {
    if (!c.admitted && time - c.connectedAt > session_.config().helloTimeout) silent.push_back(peer);
    if (time - c.lastLogSummary >= 1.0) {
      c.lastLogSummary = time;
      if (const int left = c.logLines.takeRefused()) {
        session_.log().warning("Network: " + std::to_string(left) + " more lines about " + describe(peer) +
                               "'s traffic were not logged");
      }
    }
  }
  for (PeerId peer : silent) kick(peer, "it did not introduce itself in time");
  std::erase_if(recentDespawns_,
                [&](const auto& entry) { return time - entry.second > session_.config().despawnGrace; });
}

void ServerRole::onData(PeerId peer, const TransportEvent& event) {
  if (!client(peer)) return;
  std::vector<wire::Message> messages;
  std::string error;
  // The whole packet is decoded before any message is handled, so one that fails to decode has no
  // partial effect beyond counting against the peer.
  if (!wire::decodePacket(event.data, messages, error)) {
    invalid(peer, error);
    return;
  }
  packetCalls_ = 0;
  for (const wire::Message& message : messages) {
    // Messages already handled stay in effect when a later one is refused. The session and the
    // client are checked after each message because a handler may have closed the one or kicked
    // the other.
    if (!onMessage(peer, message, event.delivery) || session_.closed() || !client(peer)) return;
  }
}

bool ServerRole::onMessage(PeerId peer, const wire::Message& message, Delivery delivery) {
  Client* c = client(peer);
  if (!c) return false;
  if (const auto* hello = std::get_if<wire::Hello>(&message)) return onHello(peer, *hello);
  if (!c->admitted) return invalid(peer, "message before hello");
  const auto refuse = [&](const char* what) { return invalid(peer, std::string("clients may not send ") + what); };
  // The visitor has no catch-all, so a message type added to the variant fails to compile until it
  // is decided here whether clients may send it.
  return std::visit(Overloaded{
                        [&](const wire::State& m) { return onState(peer, m, delivery); },
                        [&](const wire::ServerCallRequest& m) { return onServerCall(peer, m); },
                        [&](const wire::Hello&) { return refuse("a second hello"); },
                        [&](const wire::Welcome&) { return refuse("welcomes"); },
                        [&](const wire::SnapshotComplete&) { return refuse("snapshot ends"); },
                        [&](const wire::Spawn&) { return refuse("spawns"); },
                        [&](const wire::Despawn&) { return refuse("despawns"); },
                    },
                    message);
}

bool ServerRole::onHello(PeerId peer, const wire::Hello& hello) {
  Client& c = *client(peer);
  if (c.admitted) return invalid(peer, "a second hello");
  if (hello.magic != wire::kHelloMagic) {
    kick(peer, "it does not speak this protocol");
    return false;
  }
  // This connection is not admitted yet and so is not counted: with maxClients 4, the fourth hello
  // sees 3 and passes, the fifth sees 4 and is turned away.
  if (clientIds().size() >= session_.config().maxClients) {
    kick(peer, "the server is full");
    return false;
  }
  c.admitted = true;
  c.id = nextClientId_++;
  // The id is copied because spawning the player object can end with this peer dropped, leaving c
  // dangling; the code below uses the copy and a new lookup. admitted and id are set beforehand so
  // that lookups by client id already work during the spawn.
  const uint64_t id = c.id;
  session_.log().info("Network: client " + std::to_string(id) + " connected");
  session_.spawnPlayerObject(id);
  if (!client(peer)) return false;
  session_.raiseLater(&NetworkManager::OnClientConnectedCallback, "OnClientConnectedCallback", id);
  return true;
}

bool ServerRole::onState(PeerId peer, const wire::State& m, Delivery delivery) {
  for (const wire::ObjectState& record : m.objects) {
    if (!record.values.empty() && !onValues(peer, record.objectId, m.stamp, record.values)) return false;
    if (record.pose && !onPose(peer, record.objectId, m.stamp, *record.pose, delivery)) return false;
    if (session_.closed() || !client(peer)) return false;
  }
  return true;
}

bool ServerRole::onValues(PeerId peer, uint64_t objectId, uint32_t stamp, const std::vector<wire::ValueEntry>& values) {
  bool refused = false;
  NetworkObject* object = find(peer, objectId, "values", refused);
  // A null object means one of two things: with refused set, the packet was already reported as
  // invalid; otherwise the object was despawned a moment ago and the rest of the packet is still
  // handled.
  if (!object) return !refused;
  const uint64_t sender = client(peer)->id;
  if (object->OwnerClientId() != sender) {
    return invalid(peer, "values for object " + std::to_string(objectId) + " that it does not own");
  }
  // The object may be despawned or destroyed while a value is applied, so the handle is tested
  // after each entry before the pointer is used again. If the object is gone, false ends the
  // packet without counting it as invalid.
  Handle<NetworkObject> guard(object);
  for (const wire::ValueEntry& e : values) {
    NetworkVariableBase* variable = nullptr;
    const auto found = ObjectSync::findVariable(*object, e.behaviour, e.variable, variable);
    if (found == ObjectSync::Lookup::Gone) continue;
    if (found == ObjectSync::Lookup::Invalid) return invalid(peer, "a value index the object does not have");
    if (variable->settings().write != NetworkWritePermission::Owner) {
      return invalid(peer, "a write to '" + variable->name() + "', which only the server writes");
    }
    const auto applied = variable->applyReceived(e.value, stamp);
    if (applied == NetworkVariableBase::Applied::WrongKind) {
      return invalid(peer, "a value of the wrong kind for '" + variable->name() + "'");
    }
    if (applied == NetworkVariableBase::Applied::Stale) info(peer, "an out-of-order value of '" + variable->name() + "'");
    if (!guard.alive() || !object->IsSpawned()) return false;
  }
  return true;
}

bool ServerRole::onPose(PeerId peer, uint64_t objectId, uint32_t stamp, const wire::PoseParts& pose, Delivery delivery) {
  bool refused = false;
  NetworkObject* object = find(peer, objectId, "a pose", refused);
  if (!object) return !refused;
  if (object->OwnerClientId() != client(peer)->id) {
    return invalid(peer, "a pose for object " + std::to_string(objectId) + " that it does not own");
  }
  NetworkTransform* transform = nullptr;
  const auto found = ObjectSync::findTransform(*object, pose.behaviour, transform);
  if (found == ObjectSync::Lookup::Gone) return true;
  if (found == ObjectSync::Lookup::Invalid) return invalid(peer, "a pose for a component that is not a NetworkTransform");
  if (!transform->receive(pose, stamp, delivery, true)) info(peer, "an out-of-order pose");
  return true;
}

bool ServerRole::onServerCall(PeerId peer, const wire::ServerCallRequest& m) {
  const NetworkConfig& config = session_.config();
  // Both budgets are charged before the object is looked up, so calls on despawned objects use
  // them up too. With a packet limit of 20, the 21st call is the first one refused.
  if (++packetCalls_ > config.maxServerCallsPerPacket) {
    return invalid(peer, "more than " + std::to_string(config.maxServerCallsPerPacket) + " server calls in one packet");
  }
  if (!client(peer)->calls.admit(now())) {
    return invalid(peer, "more than " + std::to_string(config.maxServerCallsPerSecond) + " server calls in a second");
  }
  bool refused = false;
  NetworkObject* object = find(peer, m.objectId, "a server call", refused);
  if (!object) return !refused;
  if (m.behaviour >= object->behaviours().size()) return invalid(peer, "a server call on a component the object does not have");
  NetworkBehaviour* behaviour = object->behaviour(m.behaviour);
  if (!behaviour) return true;
  if (m.call >= behaviour->serverCalls().size()) return invalid(peer, "a server call the component does not have");
  ServerCallBase& call = *behaviour->serverCalls()[m.call];
  const uint64_t sender = client(peer)->id;
  if (call.settings().requireOwnership && object->OwnerClientId() != sender) {
    return invalid(peer, "server call '" + call.name() + "' on object " + std::to_string(m.objectId) +
                             " refused: the client does not own it");
  }
  if (!call.invokeEncoded(m.args, sender)) return invalid(peer, "malformed arguments for server call '" + call.name() + "'");
  return true;
}

// Callers return this result directly, so it is false in each case. The report comes before the
// kick, while the client's record and log budget still exist. With invalidMessageLimit 5, the
// sixth invalid packet inside one window disconnects the peer, after which pointers to its Client
// dangle.
bool ServerRole::invalid(PeerId peer, const std::string& why) {
  Client* c = client(peer);
  if (!c) return false;
  ++session_.stats().packetsDropped;
  report(peer, LogLevel::Warning, "Network: dropped a packet from " + describe(peer) + ": " + why);
  if (c->guard.recordInvalid(now())) kick(peer, "it kept sending invalid packets");
  return false;
}

NetworkObject* ServerRole::find(PeerId peer, uint64_t objectId, const char* what, bool& refused) {
  if (NetworkObject* object = session_.objects().find(objectId)) return object;
  const std::string subject = std::string(what) + " for object " + std::to_string(objectId);
  // A message sent before the despawn reached the client is expected, so it costs no more than a
  // log line. Entries are pruned in checkPeers, so the grace ends with the first check after it
  // has elapsed.
  if (recentDespawns_.count(objectId)) {
    info(peer, subject + " that was just despawned");
  } else {
    refused = true;
    invalid(peer, subject + " that is not spawned");
  }
  return nullptr;
}

void ServerRole::info(PeerId peer, const std::string& what) {
  report(peer, LogLevel::Info, "Network: ignored " + what + " from " + describe(peer));
}

void ServerRole::report(PeerId peer, LogLevel level, const std::string& text) {
  Client* c = client(peer);
  if (c && !c->logLines.admit(now())) return;
  session_.log().write(level, text);
}

void ServerRole::kick(PeerId peer, const std::string& why) {
  if (!client(peer)) return;
  // Logged first because describe needs the record that drop erases. If the driver later reports
  // the disconnect as an event, no record is found and drop returns at once.
  session_.log().warning("Network: disconnected " + describe(peer) + ": " + why);
  session_.driver().disconnect(peer);
  drop(peer);
}

void ServerRole::drop(PeerId peer) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  const bool admitted = it->second.admitted;
  // Both fields are copied out because erase destroys the record. From then on the peer is neither
  // served nor sent to, though its objects live until the deferred step below.
  const uint64_t id = it->second.id;
  clients_.erase(it);
  if (!admitted) return;
  // After the disconnect event, which may still look at the client's objects.
  session_.raiseLater(&NetworkManager::OnClientDisconnectCallback, "OnClientDisconnectCallback", id);
  session_.defer([this, id] {
    // Handles are taken before anything is despawned, because despawning one object may destroy
    // another in the list; a raw pointer would then dangle, while a handle yields null.
    std::vector<Handle<NetworkObject>> owned;
    for (NetworkObject* object : session_.objects().ownedBy(id)) owned.emplace_back(*object);
    for (const Handle<NetworkObject>& handle : owned) {
      if (NetworkObject* object = handle.get(); object && object->IsSpawned()) session_.despawn(*object, true);
    }
  });
}

// ---------------------------------------------------------------- send

void ServerRole::spawned(const NetworkObject& object) {
  ops_.push_back({true, object.NetworkObjectId()});
  unannounced_.insert(object.NetworkObjectId());
}

void ServerRole::despawned(uint64_t objectId) {
  recentDespawns_[objectId] = now();
  // An object that comes and goes between two flushes is never announced: with spawns of 7 and 8
  // queued, despawning 7 removes its entry and leaves the spawn of 8. A despawn message for 7
  // would name an object the clients never had.
  if (unannounced_.erase(objectId)) {
    std::erase_if(ops_, [&](const Op& op) { return op.spawn && op.objectId == objectId; });
    return;
  }
  ops_.push_back({false, objectId});
}

std::optional<PeerId> ServerRole::among(const std::vector<PeerId>& peers, uint64_t clientId) const {
  const auto peer = peerOf(clientId);
  if (peer && std::find(peers.begin(), peers.end(), *peer) != peers.end()) return peer;
  return std::nullopt;
}

std::vector<PeerId> ServerRole::peersExcept(const std::vector<PeerId>& peers, uint64_t clientId) const {
  std::vector<PeerId> out;
  out.reserve(peers.size());
  for (PeerId peer : peers) {
    auto it = clients_.find(peer);
    if (it != clients_.end() && it->second.id != clientId) out.push_back(peer);
  }
  return out;
}

void ServerRole::flush(bool ticked) {
  std::vector<PeerId> synced;
  std::vector<PeerId> fresh;
  for (const auto& [peer, c] : clients_) {
    // The two lists are fixed here, before the synced flag is set further down, so clients joining
    // in this flush get no despawns or tick updates from it, just the spawns built in the same
    // flush.
    if (c.admitted) (c.synced ? synced : fresh).push_back(peer);
  }
  const auto sendSpawn = [&](const NetworkObject& object, const std::vector<PeerId>& peers) {
    outbox_.add(peersExcept(peers, object.OwnerClientId()), Delivery::ReliableOrdered,
                ObjectSync::spawnMessage(object, false));
    if (const auto ownerPeer = among(peers, object.OwnerClientId())) {
      outbox_.add(*ownerPeer, Delivery::ReliableOrdered, ObjectSync::spawnMessage(object, true));
    }
  };

  // New clients first get their id and every object spawned before this frame.
  for (PeerId peer : fresh) {
    outbox_.add(peer, Delivery::ReliableOrdered, wire::Welcome{clients_.at(peer).id});
    for (NetworkObject* object : session_.objects().all()) {
      // Objects spawned since the last flush are also in ops_, which goes to fresh clients as
      // well; skipping them here avoids spawning them twice.
      if (!unannounced_.count(object->NetworkObjectId())) sendSpawn(*object, {peer});
    }
  }
  // Then the frame's spawns (to everyone) and despawns (to those who had the object).
  std::vector<PeerId> everyone = synced;
  everyone.insert(everyone.end(), fresh.begin(), fresh.end());
  for (const Op& op : ops_) {
    if (op.spawn) {
      if (NetworkObject* object = session_.objects().find(op.objectId)) sendSpawn(*object, everyone);
    } else {
      // Fresh clients are left out: a despawned object is no longer among the session's objects,
      // so their snapshot did not contain it.
      outbox_.add(synced, Delivery::ReliableOrdered, wire::Despawn{op.objectId});
    }
  }
  ops_.clear();
  unannounced_.clear();
  for (PeerId peer : fresh) {
    outbox_.add(peer, Delivery::ReliableOrdered, wire::SnapshotComplete{});
    clients_.at(peer).synced = true;
  }

  if (ticked) {
    sendValues(session_.tick(), synced);
    // Clients that joined since the last tick took the poses of their spawns as the base.
    if (std::exchange(clientsJoined_, false)) {
      for (const Handle<NetworkTransform>& handle : session_.transforms()) {
        if (NetworkTransform* transform = handle.get()) transform->sendWholeNext();
      }
    }
    sendTransforms(session_.tick(), synced);
  }
  // Set after the tick's poses so that it lasts until the next tick: a client joining in a ticked
  // flush is not in the synced list yet, so whole poses sent now would miss it. A join on a frame
  // without a tick waits in the same way.
  clientsJoined_ = clientsJoined_ || !fresh.empty();
  outbox_.sendAll(session_.driver(), session_.stats());
}

void ServerRole::sendValues(uint32_t stamp, const std::vector<PeerId>& peers) {
  for (const Handle<NetworkObject>& handle : session_.takeDirty()) {
    NetworkObject* object = handle.get();
    if (!object || !object->IsSpawned()) continue;
    ObjectSync::DirtyValues dirty;
    ObjectSync::collectDirty(*object, dirty);
    // Some values can remain pending after collection; marking the object dirty again brings it
    // back on a later tick.
    if (dirty.pending) session_.markDirty(*object);
    const uint64_t owner = object->OwnerClientId();
    const std::vector<PeerId> others = peersExcept(peers, owner);
    const auto ownerPeer = among(peers, owner);
    for (size_t d = 0; d < 2; ++d) {
      // d serves as both array index and Delivery value, so the two deliveries must keep the
      // values 0 and 1.
      const Delivery delivery = static_cast<Delivery>(d);
      if (!dirty.forOthers[d].empty()) {
        outbox_.addValues(others, delivery, stamp, object->NetworkObjectId(), dirty.forOthers[d]);
      }
      if (ownerPeer && !dirty.forOwner[d].empty()) {
        outbox_.addValues(std::span(&*ownerPeer, 1), delivery, stamp, object->NetworkObjectId(), dirty.forOwner[d]);
      }
    }
  }
}

void ServerRole::sendTransforms(uint32_t stamp, const std::vector<PeerId>& peers) {
  for (const Handle<NetworkTransform>& handle : session_.transforms()) {
    NetworkTransform* transform = handle.get();
    if (!transform || !transform->IsSpawned()) continue;
    // An object the server owns supplies its own pose; for one owned by a client the server
    // forwards what it received, and peersExcept keeps that from going back to the owner.
    auto out = transform->IsOwner() ? transform->ownerUpdate() : transform->forwardUpdate();
    if (out) {
      outbox_.addPose(peersExcept(peers, transform->OwnerClientId()), out->delivery, stamp, transform->NetworkObjectId(),
                      out->pose);
    }
  }
}

}  // namespace engine
