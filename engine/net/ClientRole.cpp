/*
 * Runs the client end of a session: handle takes transport events, decodes each packet and passes
 * its messages on in order, and flush sends what has gathered in the outbox. Joining goes in fixed
 * steps: a connection queues the hello, the welcome sets the local client id, spawns may follow,
 * and the end of the snapshot marks the session connected, after which owned values and poses go
 * out on ticks. A message handler that returns false ends the packet, but what was applied before
 * it stays applied.
 */
#include "engine/net/ClientRole.h"

#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkVariableBase.h"
#include "engine/net/ObjectSync.h"
#include "engine/net/Overloaded.h"

namespace engine {

ClientRole::ClientRole(NetworkSession& session)
    : session_(session), guard_(session.config().invalidMessageLimit, session.config().invalidMessageWindow) {}

// ---------------------------------------------------------------- receive

void ClientRole::handle(TransportEvent& event) {
  switch (event.type) {
    case TransportEvent::Type::Connected:
      // The first peer to connect becomes the server, and further connection events are ignored
      // while it is set. The hello is only queued here; it leaves with the next flush, whether or
      // not a tick passed.
      if (server_) return;
      server_ = event.peer;
      outbox_.add(event.peer, Delivery::ReliableOrdered, wire::Hello{});
      return;
    case TransportEvent::Type::Disconnected:
      server_.reset();
      session_.lostServer();
      return;
    case TransportEvent::Type::Data: {
      // Once invalid has cleared server_, data events still waiting from that peer stop here.
      if (!server_ || event.peer != *server_) return;
      std::vector<wire::Message> messages;
      std::string error;
      if (!wire::decodePacket(event.data, messages, error)) {
        invalid(error);
        return;
      }
      for (const wire::Message& message : messages) {
        // Handling a message can close the session, so this is checked before the next message is
        // applied.
        if (!onMessage(message, event.delivery) || session_.closed()) return;
      }
      return;
    }
  }
}

bool ClientRole::onMessage(const wire::Message& message, Delivery delivery) {
  const auto refuse = [&](const char* what) { return invalid(std::string("servers do not send ") + what); };
  return std::visit(Overloaded{
                        [&](const wire::Welcome& m) { return onWelcome(m); },
                        [&](const wire::SnapshotComplete&) { return onSnapshotComplete(); },
                        [&](const wire::Spawn& m) { return onSpawn(m); },
                        [&](const wire::Despawn& m) { return onDespawn(m); },
                        [&](const wire::State& m) { return onState(m, delivery); },
                        [&](const wire::Hello&) { return refuse("hellos"); },
                        [&](const wire::ServerCallRequest&) { return refuse("server calls"); },
                    },
                    message);
}

bool ClientRole::onWelcome(const wire::Welcome& m) {
  if (welcomed_) return invalid("a second welcome");
  welcomed_ = true;
  session_.setLocalClientId(m.clientId);
  return true;
}

bool ClientRole::onSnapshotComplete() {
  // The snapshot end is accepted only between the welcome and the connected state, so a session
  // already connected refuses another one.
  if (!welcomed_ || session_.connected()) return invalid("a snapshot end out of place");
  session_.setConnected();
  session_.log().info("Network: connected as client " + std::to_string(session_.localClientId()));
  session_.raiseLater(&NetworkManager::OnClientConnectedCallback, "OnClientConnectedCallback", session_.localClientId());
  return true;
}

bool ClientRole::onSpawn(const wire::Spawn& m) {
  if (!welcomed_) return invalid("a spawn before the welcome");
  if (session_.objects().contains(m.objectId)) return invalid("a second spawn of object " + std::to_string(m.objectId));
  session_.instantiate(m);
  return true;
}

bool ClientRole::onDespawn(const wire::Despawn& m) {
  NetworkObject* object = find(m.objectId, "a despawn");
  // An unknown id is logged by find but is no violation, so the rest of the packet still applies.
  if (!object) return true;
  session_.remove(*object, true);
  return true;
}

bool ClientRole::onState(const wire::State& m, Delivery delivery) {
  for (const wire::ObjectState& record : m.objects) {
    if (!record.values.empty() && !onValues(record.objectId, m.stamp, record.values)) return false;
    if (record.pose && !onPose(record.objectId, m.stamp, *record.pose, delivery)) return false;
    // Applying a record can end the session or clear server_; the remaining records must then not
    // be applied.
    if (session_.closed() || !server_) return false;
  }
  return true;
}

bool ClientRole::onValues(uint64_t objectId, uint32_t stamp, const std::vector<wire::ValueEntry>& values) {
  NetworkObject* object = find(objectId, "values");
  if (!object) return true;
  // Applying a value may destroy the object, so the handle, not the raw pointer, tells after each
  // entry whether it still exists.
  Handle<NetworkObject> guard(object);
  for (const wire::ValueEntry& e : values) {
    NetworkVariableBase* variable = nullptr;
    const auto found = ObjectSync::findVariable(*object, e.behaviour, e.variable, variable);
    // Gone skips one entry, Invalid ends the packet. With entries A, B and C, a gone B still lets
    // A and C apply; an invalid B leaves A applied and C dropped.
    if (found == ObjectSync::Lookup::Gone) continue;
    if (found == ObjectSync::Lookup::Invalid) return invalid("a value index the object does not have");
    // Only owner-written values are refused on an owned object; values with another write
    // permission are still taken from the server.
    if (variable->settings().write == NetworkWritePermission::Owner && object->IsOwner()) {
      return invalid("a write to '" + variable->name() + "', which this client owns");
    }
    const auto applied = variable->applyReceived(e.value, stamp);
    if (applied == NetworkVariableBase::Applied::WrongKind) {
      return invalid("a value of the wrong kind for '" + variable->name() + "'");
    }
    if (applied == NetworkVariableBase::Applied::Stale) info("an out-of-order value of '" + variable->name() + "'");
    // This ends the packet without going through invalid, so the server is not blamed for an
    // object that went away locally.
    if (!guard.alive() || !object->IsSpawned()) return false;
  }
  return true;
}

bool ClientRole::onPose(uint64_t objectId, uint32_t stamp, const wire::PoseParts& pose, Delivery delivery) {
  NetworkObject* object = find(objectId, "a pose");
  if (!object) return true;
  // The owner is the one that sends poses (see flush), so one arriving for an owned object is a
  // violation.
  if (object->IsOwner()) return invalid("a pose for an object this client owns");
  NetworkTransform* transform = nullptr;
  const auto found = ObjectSync::findTransform(*object, pose.behaviour, transform);
  if (found == ObjectSync::Lookup::Gone) return true;
  if (found == ObjectSync::Lookup::Invalid) return invalid("a pose for a component that is not a NetworkTransform");
  if (!transform->receive(pose, stamp, delivery, false)) info("an out-of-order pose");
  return true;
}

// Returns false in every case, so callers can write `return invalid(...)` and end the packet in
// one step. As that stops further handling, one packet is counted at most once.
bool ClientRole::invalid(const std::string& why) {
  ++session_.stats().packetsDropped;
  session_.log().warning("Network: dropped a packet from the server: " + why);
  // Unscaled time keeps the window of the invalid-message limit independent of the game's time
  // scale.
  if (guard_.recordInvalid(session_.world().time().unscaledTime())) {
    session_.log().warning("Network: leaving the server: it kept sending invalid packets");
    // The disconnect needs the peer id, so it comes before the reset.
    if (server_) session_.driver().disconnect(*server_);
    server_.reset();
    session_.lostServer();
  }
  return false;
}

NetworkObject* ClientRole::find(uint64_t objectId, const char* what) {
  NetworkObject* object = session_.objects().find(objectId);
  if (!object) info(std::string(what) + " for object " + std::to_string(objectId) + " that is not here");
  return object;
}

void ClientRole::info(const std::string& what) { session_.log().info("Network: ignored " + what); }

// ---------------------------------------------------------------- send

void ClientRole::queueServerCall(wire::ServerCallRequest call) {
  // Without a server the call is discarded, not kept for a later connection.
  if (server_) outbox_.add(*server_, Delivery::ReliableOrdered, call);
}

void ClientRole::flush(bool ticked) {
  if (!server_) return;
  // Values and poses wait for both a tick and the connected state; hellos and server calls skip
  // this block and go out in sendAll below.
  if (ticked && session_.connected()) {
    const uint32_t stamp = session_.tick();
    for (const Handle<NetworkObject>& handle : session_.takeDirty()) {
      NetworkObject* object = handle.get();
      if (!object || !object->IsSpawned() || !object->IsOwner()) continue;
      ObjectSync::DirtyValues dirty;
      ObjectSync::collectDirty(*object, dirty);
      // Values still pending after the collection put the object back on the dirty list, so a
      // later tick looks at it again.
      if (dirty.pending) session_.markDirty(*object);
      // The index doubles as the Delivery value: dirty.all[0] goes out as the delivery numbered 0,
      // dirty.all[1] as the one numbered 1.
      for (size_t d = 0; d < 2; ++d) {
        if (dirty.all[d].empty()) continue;
        // The outbox takes a list of receivers; the span presents the single server id as a list
        // of one.
        outbox_.addValues(std::span(&*server_, 1), static_cast<Delivery>(d), stamp, object->NetworkObjectId(), dirty.all[d]);
      }
    }
    for (const Handle<NetworkTransform>& handle : session_.transforms()) {
      NetworkTransform* transform = handle.get();
      if (!transform || !transform->IsSpawned() || !transform->IsOwner()) continue;
      if (auto out = transform->ownerUpdate()) {
        outbox_.addPose(std::span(&*server_, 1), out->delivery, stamp, transform->NetworkObjectId(), out->pose);
      }
    }
  }
  outbox_.sendAll(session_.driver(), session_.stats());
}

}  // namespace engine
