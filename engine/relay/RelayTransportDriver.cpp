#include "engine/relay/RelayTransportDriver.h"

#include <sodium.h>

#include <algorithm>
#include <chrono>

#include "engine/relay/BigEndianReader.h"
#include "engine/relay/RelayKeys.h"

namespace engine {

namespace {

using relay::RelayMessage;
using relay::RelayWire;

constexpr double kBindRetrySeconds = 0.2;
constexpr double kHelloRetrySeconds = 0.2;
constexpr double kRelayKeepAliveSeconds = 1.0;
constexpr double kMaxServerBindWaitSeconds = 5.0;
constexpr PeerId kServerPeer = 1;

// Bind counters must rise across every driver that ever binds a slot, so
// they start from the wall clock in microseconds.
uint64_t wallMicros() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

TransportEvent event(TransportEvent::Type type, PeerId peer) { return {type, peer, Delivery::ReliableOrdered, {}}; }

}  // namespace

RelayTransportDriver::RelayTransportDriver(RelayDriverSettings settings)
    : settings_(std::move(settings)), buffer_(relay::kMaxDatagramBytes + 1) {
  const double timeout = settings_.timeoutMs / 1000.0;
  channel_.maxDatagramFrames = relay::kMaxDatagramBytes - relay::kDataHeaderBytes - relay::kHopTrailerBytes -
                               relay::SecureSession::kOverheadBytes;
  channel_.maxPacketBytes = settings_.maxPacketBytes;
  channel_.keepAliveInterval = std::min(1.0, timeout / 4);
  bindKey_ = relay::RelayKeys::derive(settings_.key, relay::KeyPurpose::Bind);
  handshakeKey_ = relay::RelayKeys::derive(settings_.key, relay::KeyPurpose::Handshake);
}

RelayTransportDriver::~RelayTransportDriver() {
  close();
  sodium_memzero(settings_.key.data(), settings_.key.size());
  sodium_memzero(bindKey_.data(), bindKey_.size());
  sodium_memzero(handshakeKey_.data(), handshakeKey_.size());
}

double RelayTransportDriver::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

relay::LinkContext RelayTransportDriver::context(uint32_t clientIndex) const {
  // The host derives each client's key from the allocation key; a client
  // has only its own.
  relay::Key key = handshakeKey_;
  if (server_) {
    relay::Key slotKey = relay::RelayKeys::slotKey(settings_.key, clientIndex);
    key = relay::RelayKeys::derive(slotKey, relay::KeyPurpose::Handshake);
    relay::RelayKeys::wipe(slotKey);
  }
  relay::LinkContext context{settings_.mode, settings_.allocation, key, settings_.hostConnection, clientIndex};
  relay::RelayKeys::wipe(key);
  return context;
}

bool RelayTransportDriver::open(std::string& error) {
  if (state_ != State::Idle) {
    error = "the driver is already started";
    return false;
  }
  auto address = relay::SocketAddress::resolve(settings_.relayHost, settings_.relayPort, error);
  if (!address) return false;
  auto socket = relay::UdpSocket::openFor(*address, error);
  if (!socket) return false;
  relay_ = *address;
  socket_ = std::move(socket);
  state_ = State::Binding;
  startedAt_ = now();
  firstBindCounter_ = 0;
  std::array<uint8_t, 8> session{};
  relay::RelayKeys::random(session);
  relay::BigEndianReader(session).u64(session_);
  sendBind(startedAt_);
  firstBindCounter_ = bindCounter_;
  return true;
}

bool RelayTransportDriver::startServer(std::string& error) {
  if (!settings_.hostsAllocation) {
    error = "this relay data joins an allocation; start a client with it";
    return false;
  }
  server_ = true;
  if (!open(error)) return false;
  const double deadline = startedAt_ + std::min(kMaxServerBindWaitSeconds, settings_.timeoutMs / 1000.0);
  std::vector<TransportEvent> ignored;
  for (double t = now(); state_ == State::Binding && t < deadline; t = now()) {
    const double wait = std::min(deadline - t, std::max(0.0, lastBindSent_ + kBindRetrySeconds - t));
    if (socket_->waitReadable(static_cast<int>(wait * 1000) + 1)) receiveAll(now(), ignored);
    if (state_ == State::Binding && now() - lastBindSent_ >= kBindRetrySeconds) sendBind(now());
  }
  if (state_ == State::Bound) return true;
  socket_.reset();
  state_ = State::Ended;
  error = "the relay did not accept the allocation (it is unknown or has expired, or the key is wrong)";
  return false;
}

bool RelayTransportDriver::startClient(std::string& error) {
  if (settings_.hostsAllocation) {
    error = "this relay data is a host's allocation; start a server or host with it";
    return false;
  }
  server_ = false;
  return open(error);
}

void RelayTransportDriver::sendBind(double now) {
  bindCounter_ = std::max(bindCounter_ + 1, wallMicros());
  sendToRelay(RelayWire::bind(settings_.allocation, settings_.connection, bindCounter_, session_, bindKey_));
  lastBindSent_ = now;
}

void RelayTransportDriver::sendToRelay(std::span<const uint8_t> datagram) {
  if (!socket_) return;
  socket_->sendTo(relay_, datagram);
  ++stats_.datagramsSent;
  lastRelaySend_ = now();
}

// ---------------------------------------------------------------- receiving

void RelayTransportDriver::poll(std::vector<TransportEvent>& events) {
  if (!socket_) return;
  const double t = now();
  receiveAll(t, events);
  if (socket_) runTimers(t, events);
  if (socket_) sendLinks(t);
}

void RelayTransportDriver::receiveAll(double now, std::vector<TransportEvent>& events) {
  relay::SocketAddress from;
  while (socket_) {
    const auto size = socket_->receive(buffer_, from);
    if (!size) break;
    ++stats_.datagramsReceived;
    if (!(from == relay_)) {
      ++stats_.droppedForeign;
      continue;
    }
    if (*size > relay::kMaxDatagramBytes) {
      ++stats_.droppedMalformed;
      continue;
    }
    handle(std::span<const uint8_t>(buffer_.data(), *size), now, events);
  }
}

void RelayTransportDriver::handle(std::span<const uint8_t> datagram, double now, std::vector<TransportEvent>& events) {
  const auto parsed = RelayWire::parse(datagram);
  if (!parsed) {
    ++stats_.droppedMalformed;
    return;
  }
  switch (parsed->type) {
    case RelayMessage::BindAck:
      takeBindAck(*parsed, now);
      return;
    case RelayMessage::Deliver:
      if (state_ != State::Bound) break;
      if (server_ && parsed->peer != relay::kHostIndex) {
        takeHostData(parsed->peer, parsed->payload, now, events);
        return;
      }
      if (!server_ && parsed->peer == relay::kHostIndex) {
        takeClientData(parsed->payload, now, events);
        return;
      }
      break;
    case RelayMessage::PeerLeft:
      // Also for a client that left before its handshake: then nothing to drop.
      if (!server_) break;
      if (!hop_.admit(*parsed)) {
        ++stats_.droppedUnauthentic;
        return;
      }
      lose(parsed->peer, events);
      return;
    case RelayMessage::Closed:
      // The relay ended the allocation (or dropped this slot); only the relay
      // can say so.
      if (!hop_.admit(*parsed)) {
        ++stats_.droppedUnauthentic;
        return;
      }
      if (!server_) {
        endClient(events);
      } else {
        while (!links_.empty()) lose(links_.begin()->first, events);
        state_ = State::Ended;
      }
      return;
    default:
      break;
  }
  ++stats_.droppedMalformed;
}

void RelayTransportDriver::takeBindAck(const relay::RelayDatagram& ack, double now) {
  // Acks of retried binds after the first change nothing: every bind of
  // this start carries the same session, so the relay keeps one hop key.
  if (ack.counter < firstBindCounter_ || ack.counter > bindCounter_ ||
      !RelayWire::bindAckIsAuthentic(ack, settings_.allocation, settings_.connection, bindKey_)) {
    ++stats_.droppedUnauthentic;
    return;
  }
  if (state_ != State::Binding) return;
  hop_ = relay::RelayHop(bindKey_, session_);
  state_ = State::Bound;
  index_ = ack.peer;
  if (server_) return;
  auto [it, added] = links_.try_emplace(relay::kHostIndex, kServerPeer, relay::kHostIndex,
                                        relay::SecureSession::client(context(index_)), channel_, now);
  peers_[kServerPeer] = relay::kHostIndex;
  sendToRelay(it->second.wrap(it->second.session().hello(), hop_));
  lastHelloSent_ = now;
}

void RelayTransportDriver::takeHostData(uint32_t from, std::span<const uint8_t> payload, double now,
                                        std::vector<TransportEvent>& events) {
  const auto kind = relay::SecureSession::kindOf(payload);
  auto existing = links_.find(from);
  if (kind != relay::PayloadKind::Hello) {
    if (existing == links_.end()) {
      ++stats_.droppedUnauthentic;
      return;
    }
    deliver(existing->second, payload, now, events);
    return;
  }
  // A Hello again: the client missed the Welcome.
  if (existing != links_.end() && existing->second.session().answered(payload)) {
    sendToRelay(existing->second.wrap(existing->second.session().welcome(), hop_));
    return;
  }
  auto session = relay::SecureSession::host(context(from), payload);
  if (!session) {
    ++stats_.droppedUnauthentic;
    return;
  }
  // A new handshake from a known slot replaces the old link (the client restarted).
  if (existing != links_.end()) lose(from, events);
  if (links_.size() >= settings_.maxConnections) return;
  const PeerId id = nextPeer_++;
  auto [it, added] = links_.try_emplace(from, id, from, std::move(*session), channel_, now);
  peers_[id] = from;
  it->second.connected = true;
  sendToRelay(it->second.wrap(it->second.session().welcome(), hop_));
  events.push_back(event(TransportEvent::Type::Connected, id));
}

void RelayTransportDriver::takeClientData(std::span<const uint8_t> payload, double now,
                                          std::vector<TransportEvent>& events) {
  auto it = links_.find(relay::kHostIndex);
  if (it == links_.end()) {
    ++stats_.droppedUnauthentic;
    return;
  }
  relay::PeerLink& link = it->second;
  if (relay::SecureSession::kindOf(payload) == relay::PayloadKind::Welcome) {
    if (!link.session().acceptWelcome(payload)) {
      if (!link.connected) ++stats_.droppedUnauthentic;
      return;
    }
    link.connected = true;
    events.push_back(event(TransportEvent::Type::Connected, kServerPeer));
    return;
  }
  deliver(link, payload, now, events);
}

void RelayTransportDriver::deliver(relay::PeerLink& link, std::span<const uint8_t> payload, double now,
                                   std::vector<TransportEvent>& events) {
  packets_.clear();
  const auto intake = link.take(payload, now, packets_);
  if (intake == relay::PeerLink::Intake::Dropped) {
    ++stats_.droppedUnauthentic;
    return;
  }
  for (auto& packet : packets_) {
    events.push_back({TransportEvent::Type::Data, link.id(), packet.delivery, std::move(packet.data)});
  }
  if (intake == relay::PeerLink::Intake::Taken && !link.channel().peerDisconnected()) return;
  // The peer left, or broke the protocol (it is told, and its slot dropped).
  if (intake == relay::PeerLink::Intake::Broken) {
    link.channel().sendDisconnect();
    outgoing_.clear();
    link.collect(now, hop_, outgoing_);
    for (const auto& datagram : outgoing_) sendToRelay(datagram);
    if (server_) sendToRelay(RelayWire::peerSignal(RelayMessage::Kick, link.remoteIndex(), hop_));
  }
  if (server_) {
    lose(link.remoteIndex(), events);
  } else {
    endClient(events);
  }
}

// ---------------------------------------------------------------- timers and sending

void RelayTransportDriver::runTimers(double now, std::vector<TransportEvent>& events) {
  const double timeout = settings_.timeoutMs / 1000.0;
  if (!server_) {
    const auto it = links_.find(relay::kHostIndex);
    const bool connected = it != links_.end() && it->second.connected;
    if (!connected) {
      if (now - startedAt_ > timeout) {
        endClient(events);
        return;
      }
      if (state_ == State::Binding && now - lastBindSent_ >= kBindRetrySeconds) sendBind(now);
      if (it != links_.end() && now - lastHelloSent_ >= kHelloRetrySeconds) {
        sendToRelay(it->second.wrap(it->second.session().hello(), hop_));
        lastHelloSent_ = now;
      }
    } else if (now - it->second.lastHeard() > timeout) {
      endClient(events);
      return;
    }
  } else {
    std::vector<uint32_t> silent;
    for (const auto& [index, link] : links_) {
      if (now - link.lastHeard() > timeout) silent.push_back(index);
    }
    for (const uint32_t index : silent) lose(index, events);
  }
  if (state_ == State::Bound && now - lastRelaySend_ >= kRelayKeepAliveSeconds) {
    sendToRelay(RelayWire::signal(RelayMessage::Ping, hop_));
  }
}

void RelayTransportDriver::sendLinks(double now) {
  for (auto& [index, link] : links_) {
    if (!link.connected) continue;
    outgoing_.clear();
    link.collect(now, hop_, outgoing_);
    for (const auto& datagram : outgoing_) sendToRelay(datagram);
  }
}

bool RelayTransportDriver::send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) {
  const auto id = peers_.find(peer);
  if (id == peers_.end()) return false;
  const auto it = links_.find(id->second);
  if (it == links_.end() || !it->second.connected) return false;
  return it->second.channel().send(delivery, packet);
}

void RelayTransportDriver::flush() {
  if (socket_) sendLinks(now());
}

void RelayTransportDriver::lose(uint32_t index, std::vector<TransportEvent>& events) {
  const auto it = links_.find(index);
  if (it == links_.end()) return;
  if (it->second.connected) events.push_back(event(TransportEvent::Type::Disconnected, it->second.id()));
  peers_.erase(it->second.id());
  links_.erase(it);
}

void RelayTransportDriver::endClient(std::vector<TransportEvent>& events) {
  close();
  events.push_back(event(TransportEvent::Type::Disconnected, kServerPeer));
}

void RelayTransportDriver::disconnect(PeerId peer) {
  const auto id = peers_.find(peer);
  if (id == peers_.end()) return;
  const auto it = links_.find(id->second);
  if (it == links_.end()) return;
  if (!server_) {
    close();
    return;
  }
  relay::PeerLink& link = it->second;
  link.channel().sendDisconnect();
  outgoing_.clear();
  link.collect(now(), hop_, outgoing_);
  for (const auto& datagram : outgoing_) sendToRelay(datagram);
  sendToRelay(RelayWire::peerSignal(RelayMessage::Kick, link.remoteIndex(), hop_));
  peers_.erase(id);
  links_.erase(it);
}

void RelayTransportDriver::close() {
  if (!socket_) return;
  const double t = now();
  for (auto& [index, link] : links_) {
    if (!link.connected) continue;
    link.channel().sendDisconnect();
    outgoing_.clear();
    link.collect(t, hop_, outgoing_);
    for (const auto& datagram : outgoing_) sendToRelay(datagram);
  }
  if (state_ == State::Bound) sendToRelay(RelayWire::signal(RelayMessage::Leave, hop_));
  links_.clear();
  peers_.clear();
  socket_.reset();
  state_ = State::Ended;
}

uint16_t RelayTransportDriver::localPort() const { return socket_ ? socket_->localPort() : 0; }

}  // namespace engine
