/*
 * Runs the server end of a relayed session: each poll drains the binding's datagrams, creates,
 * feeds or drops the link of the client slot each came from, and appends the resulting events to
 * the caller's list. Links are stored by slot index while callers name them by PeerId, so links_
 * and peers_ must change together. The settings, binding and statistics are held by reference and
 * have to outlive the role.
 */
#include "engine/relay/RelayHostRole.h"

#include <algorithm>

namespace engine::relay {

namespace {

constexpr double kMaxBindWaitSeconds = 5.0;

}  // namespace

RelayHostRole::RelayHostRole(const RelayRoleSettings& settings, RelayBinding& binding, RelayDriverStats& stats)
    : settings_(settings), binding_(binding), stats_(stats) {}

RelayHostRole::~RelayHostRole() = default;

LinkContext RelayHostRole::context(uint32_t clientIndex) const {
  Key slotKey = RelayKeys::slotKey(settings_.key, clientIndex);
  Key key = RelayKeys::derive(slotKey, KeyPurpose::Handshake);
  LinkContext context{settings_.mode, settings_.allocation, key, settings_.hostConnection, clientIndex};
  RelayKeys::wipe(slotKey);
  RelayKeys::wipe(key);
  return context;
}

void RelayHostRole::poll(std::vector<TransportEvent>& events) {
  if (!binding_.isOpen()) return;
  binding_.receive([&](const RelayDatagram& d) { take(d, events); });
  // Handling a Closed datagram calls binding_.end() in the middle of receiving, so the state is
  // read again before any timing.
  if (!binding_.isOpen()) return;
  const double now = binding_.now();
  if (!binding_.bound()) {
    // With a timeout of 10 s the wait is 5 s, with 3 s it is 3 s. The reason is stored before the
    // binding closes, and later polls return at the first check.
    if (now - binding_.openedAt() >= std::min(kMaxBindWaitSeconds, settings_.timeout)) {
      failure_ = "the relay did not accept the allocation (it is unknown or has expired, or the key is wrong)";
      binding_.close();
      return;
    }
  }
  // Silent links are collected first because lose erases from links_, which would invalidate this
  // loop's iterator.
  std::vector<uint32_t> silent;
  for (const auto& [index, link] : links_) {
    if (now - link.lastHeard() > settings_.timeout) silent.push_back(index);
  }
  for (const uint32_t index : silent) lose(index, events);
  binding_.runTimers();
  flush();
}

void RelayHostRole::take(const RelayDatagram& d, std::vector<TransportEvent>& events) {
  switch (d.type) {
    case RelayMessage::Deliver:
      // A break leads to the malformed count at the end, a return skips it. Payloads after the
      // allocation ended, or under the host's own index, are counted there.
      if (ended_ || d.peer == kHostIndex) break;
      takeFromClient(d.peer, d.payload, events);
      return;
    case RelayMessage::PeerLeft:
      // Also for a client that left before its handshake: then nothing to drop.
      if (binding_.admit(d)) lose(d.peer, events);
      return;
    case RelayMessage::Closed:
      // The relay ended the allocation; only the relay can say so.
      if (!binding_.admit(d)) return;
      while (!links_.empty()) lose(links_.begin()->first, events);
      ended_ = true;
      binding_.end();
      return;
    default:
      break;
  }
  ++stats_.droppedMalformed;
}

void RelayHostRole::takeFromClient(uint32_t from, std::span<const uint8_t> payload,
                                   std::vector<TransportEvent>& events) {
  if (SecureSession::ofOtherVersion(payload)) {
    ++stats_.refusedOtherVersion;
    return;
  }
  auto existing = links_.find(from);
  // Only a Hello can create a link; another kind of payload from a slot without one is counted and
  // dropped.
  if (SecureSession::kindOf(payload) != PayloadKind::Hello) {
    if (existing == links_.end()) {
      ++stats_.droppedUnauthentic;
      return;
    }
    deliver(existing->second, payload, events);
    return;
  }
  // A Hello again: the client missed the Welcome.
  if (existing != links_.end() && existing->second.session().answered(payload)) {
    // The session's existing Welcome is sent again; the link, its PeerId and its channel stay, and
    // no second Connected event is raised.
    binding_.send(existing->second.wrap(existing->second.session().welcome(), binding_.hop()));
    return;
  }
  // The new session is made before the old link is touched, so a Hello that yields none leaves a
  // known client connected.
  auto session = SecureSession::host(context(from), payload);
  if (!session) {
    ++stats_.droppedUnauthentic;
    return;
  }
  // A new handshake from a known slot replaces the old link (the client restarted).
  if (existing != links_.end()) lose(from, events);
  // Checked after the old link is gone: with a limit of 16 and 16 links, a restarting client
  // leaves 15 and gets in again, while a new slot is turned away.
  if (links_.size() >= settings_.maxConnections) return;
  // A restarted client gets a new id, so a send to its former one returns false.
  const PeerId id = nextPeer_++;
  auto [it, added] = links_.try_emplace(from, id, from, std::move(*session), settings_.channel, binding_.now());
  peers_[id] = from;
  it->second.connected = true;
  binding_.send(it->second.wrap(it->second.session().welcome(), binding_.hop()));
  events.push_back(it->second.event(TransportEvent::Type::Connected));
}

void RelayHostRole::deliver(PeerLink& link, std::span<const uint8_t> payload, std::vector<TransportEvent>& events) {
  const auto intake = link.deliver(payload, binding_.receivedAt(), events);
  if (intake == PeerLink::Intake::Dropped) {
    ++stats_.droppedUnauthentic;
    return;
  }
  if (intake == PeerLink::Intake::Taken && !link.channel().peerDisconnected()) return;
  // The client left, or broke the protocol (it is told, and its slot dropped).
  if (intake == PeerLink::Intake::Broken) {
    binding_.sayGoodbye(link);
    binding_.signal(RelayMessage::Kick, link.remoteIndex());
  }
  // This destroys the object `link` refers to, so nothing may use it afterwards.
  lose(link.remoteIndex(), events);
}

// An index without a link is ignored, so callers need not check. The event and the id are both
// read from the link, which is therefore erased last.
void RelayHostRole::lose(uint32_t index, std::vector<TransportEvent>& events) {
  const auto it = links_.find(index);
  if (it == links_.end()) return;
  if (it->second.connected) events.push_back(it->second.event(TransportEvent::Type::Disconnected));
  peers_.erase(it->second.id());
  links_.erase(it);
}

bool RelayHostRole::send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) {
  const auto id = peers_.find(peer);
  if (id == peers_.end()) return false;
  const auto it = links_.find(id->second);
  if (it == links_.end() || !it->second.connected) return false;
  return it->second.channel().send(delivery, packet);
}

void RelayHostRole::flush() {
  for (auto& [index, link] : links_) {
    if (link.connected) binding_.sendLink(link);
  }
}

// Unlike lose, this raises no Disconnected event. The goodbye and the Kick both need the link, so
// they precede the erasing.
void RelayHostRole::disconnect(PeerId peer) {
  const auto id = peers_.find(peer);
  if (id == peers_.end()) return;
  const auto it = links_.find(id->second);
  if (it == links_.end()) return;
  binding_.sayGoodbye(it->second);
  binding_.signal(RelayMessage::Kick, it->second.remoteIndex());
  peers_.erase(id);
  links_.erase(it);
}

// Raises no events and leaves the binding open; the driver closes it afterwards.
void RelayHostRole::close() {
  for (auto& [index, link] : links_) {
    if (link.connected) binding_.sayGoodbye(link);
  }
  links_.clear();
  peers_.clear();
}

}  // namespace engine::relay
