/*
 * Decides whether a local or received value is accepted and tracks whether it still has to be
 * sent. A local write passes admitWrite and then markDirty, which queues the object with the
 * session. A received one passes the kind and stamp checks in applyReceived before assign stores
 * it; on a server a change then leads back to markDirty through receivedChange.
 */
#include "engine/net/NetworkVariableBase.h"

#include "engine/core/World.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkSession.h"

namespace engine {

NetworkVariableBase::NetworkVariableBase(NetworkBehaviour& owner, std::string name, wire::ValueKind kind,
                                         NetworkVariableSettings settings)
    : owner_(owner), name_(std::move(name)), kind_(kind), settings_(settings) {
  // The derived value is not constructed yet, so addVariable may keep the reference but must not
  // call wireValue or assign.
  owner.addVariable(*this);
}

Delivery NetworkVariableBase::delivery() const {
  if (settings_.delivery) return *settings_.delivery;
  return kind_ == wire::ValueKind::Float || kind_ == wire::ValueKind::Vec3 ? Delivery::UnreliableSequenced
                                                                          : Delivery::ReliableOrdered;
}

bool NetworkVariableBase::CanWrite() const {
  if (!owner_.IsSpawned()) return true;
  return settings_.write == NetworkWritePermission::Owner ? owner_.IsOwner() : owner_.IsServer();
}

bool NetworkVariableBase::admitWrite() const {
  if (CanWrite()) return true;
  logRefused(settings_.write == NetworkWritePermission::Owner ? "this peer does not own the object"
                                                                : "only the server writes it");
  return false;
}

void NetworkVariableBase::logRefused(const char* reason) const {
  owner_.world().log().warning("NetworkVariable '" + name_ + "' of " + owner_.typeName() + " on '" + owner_.name() +
                               "': write refused, " + reason);
}

void NetworkVariableBase::markDirty() {
  NetworkObject* object = owner_.networkObject();
  // Before the spawn nothing is queued, because the spawn message reads the current value itself.
  if (!object || !object->IsSpawned()) return;
  // Also turns Settle back into Dirty, so a new change restarts the settling cycle.
  sync_ = Sync::Dirty;
  NetworkManager* manager = object->manager();
  if (NetworkSession* session = manager ? manager->session() : nullptr) session->markDirty(*object);
}

void NetworkVariableBase::receivedChange() {
  // A client stops here; marking the value would send it back towards the peer it came from.
  if (owner_.IsServer()) markDirty();
}

NetworkVariableBase::Applied NetworkVariableBase::applyReceived(const wire::Value& value, uint32_t stamp) {
  if (wire::kindOf(value) != kind_) return Applied::WrongKind;
  // Equal stamps are stale too: after stamp 8, another 8 is ignored and 9 is applied. The stamp
  // advances even when the value turns out to be equal.
  if (stamp <= lastStamp_) return Applied::Stale;
  lastStamp_ = stamp;
  return assign(value, true) ? Applied::Changed : Applied::Unchanged;
}

bool NetworkVariableBase::applySnapshot(const wire::Value& value) {
  if (wire::kindOf(value) != kind_) return false;
  assign(value, false);
  return true;
}

}  // namespace engine
