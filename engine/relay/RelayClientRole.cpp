/*
 * Drives the client's single link to the host from poll(): take in datagrams, create the link once
 * the binding is bound, repeat the Hello until a Welcome is accepted, check the timeouts, then
 * send what is due. Every ending found while polling goes through end(), which closes the binding
 * and reports Disconnected. Later polls then return at once, so the event is raised once per
 * opened binding.
 */
#include "engine/relay/RelayClientRole.h"

namespace engine::relay {

namespace {

constexpr double kHelloRetrySeconds = 0.2;

}  // namespace

RelayClientRole::RelayClientRole(const RelayRoleSettings& settings, RelayBinding& binding, RelayDriverStats& stats)
    : settings_(settings),
      binding_(binding),
      stats_(stats),
      handshakeKey_(RelayKeys::derive(settings.key, KeyPurpose::Handshake)) {}

RelayClientRole::~RelayClientRole() { RelayKeys::wipe(handshakeKey_); }

void RelayClientRole::poll(std::vector<TransportEvent>& events) {
  if (!binding_.isOpen()) return;
  binding_.receive([&](const RelayDatagram& d) { take(d, events); });
  // A datagram just taken may have ended the session and closed the binding.
  if (!binding_.isOpen()) return;
  const double now = binding_.now();
  if (binding_.bound() && !link_) {
    const LinkContext context{settings_.mode, settings_.allocation, handshakeKey_, settings_.hostConnection,
                              binding_.index()};
    link_.emplace(kServerPeer, kHostIndex, SecureSession::client(context), settings_.channel, now);
    sendHello();
  }
  const bool connected = link_ && link_->connected;
  if (!connected) {
    // Measured from open(), so one timeout covers both bind and handshake, and retries do not
    // extend it.
    if (now - binding_.openedAt() > settings_.timeout) {
      end(events);
      return;
    }
    if (link_ && now - lastHelloSent_ >= kHelloRetrySeconds) sendHello();
  } else if (now - link_->lastHeard() > settings_.timeout) {
    end(events);
    return;
  }
  binding_.runTimers();
  flush();
}

void RelayClientRole::sendHello() {
  binding_.send(link_->wrap(link_->session().hello(), binding_.hop()));
  lastHelloSent_ = binding_.now();
}

void RelayClientRole::take(const RelayDatagram& d, std::vector<TransportEvent>& events) {
  switch (d.type) {
    case RelayMessage::Deliver:
      if (d.peer != kHostIndex) break;
      takeFromHost(d.payload, events);
      return;
    case RelayMessage::Closed:
      // The relay ended the allocation or dropped this slot; only the relay
      // can say so.
      if (binding_.admit(d)) end(events);
      return;
    default:
      break;
  }
  ++stats_.droppedMalformed;
}

void RelayClientRole::takeFromHost(std::span<const uint8_t> payload, std::vector<TransportEvent>& events) {
  // The bind acknowledgement and a host payload can arrive in the same receive pass, before poll()
  // has created the link.
  if (!link_) {
    ++stats_.droppedUnauthentic;
    return;
  }
  if (SecureSession::ofOtherVersion(payload)) {
    ++stats_.refusedOtherVersion;
    return;
  }
  if (SecureSession::kindOf(payload) == PayloadKind::Welcome) {
    if (!link_->session().acceptWelcome(payload)) {
      // Hello retries can bring more than one Welcome, so one refused after connecting is not
      // counted.
      if (!link_->connected) ++stats_.droppedUnauthentic;
      return;
    }
    link_->connected = true;
    events.push_back(link_->event(TransportEvent::Type::Connected));
    return;
  }
  const auto intake = link_->deliver(payload, binding_.receivedAt(), events);
  if (intake == PeerLink::Intake::Dropped) {
    ++stats_.droppedUnauthentic;
    return;
  }
  if (intake == PeerLink::Intake::Taken && !link_->channel().peerDisconnected()) return;
  // The host left, or broke the protocol (it is told).
  if (intake == PeerLink::Intake::Broken) binding_.sayGoodbye(*link_);
  // Data events that deliver() appended stay ahead of the Disconnected event.
  end(events);
}

bool RelayClientRole::send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) {
  if (peer != kServerPeer || !link_ || !link_->connected) return false;
  // Only hands the packet to the channel; it leaves with the next flush() or poll().
  return link_->channel().send(delivery, packet);
}

void RelayClientRole::flush() {
  if (link_ && link_->connected) binding_.sendLink(*link_);
}

void RelayClientRole::end(std::vector<TransportEvent>& events) {
  // The link goes first, because its goodbye still needs the open socket and the hop.
  close();
  binding_.close();
  events.push_back({TransportEvent::Type::Disconnected, kServerPeer, Delivery::ReliableOrdered, {}});
}

void RelayClientRole::close() {
  if (link_ && link_->connected) binding_.sayGoodbye(*link_);
  link_.reset();
}

}  // namespace engine::relay
