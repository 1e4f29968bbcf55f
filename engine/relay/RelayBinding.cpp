/*
 * Runs one slot at the relay over a UDP socket. open() sends the first bind, runTimers() repeats
 * it, and an authentic acknowledgement taken in receive() sets the slot index and creates the hop
 * that signs later traffic. After that, receive() hands parsed datagrams to the caller's callback,
 * which may close the binding while the batch is still being worked through. Sends record their
 * time in lastSent_, and the keep-alive is measured from it.
 */
#include "engine/relay/RelayBinding.h"

#include <algorithm>
#include <array>

#include "engine/bytes/ByteReader.h"

namespace engine::relay {

namespace {
constexpr double kBindRetrySeconds = 0.2;
constexpr double kKeepAliveSeconds = 1.0;
// Room for a full congestion window arriving at once.
constexpr int kSocketBufferBytes = 2 * 1024 * 1024;
constexpr size_t kReceiveBatch = 32;
}  // namespace

RelayBinding::RelayBinding(const RelayClock& clock, const AllocationId& allocation, const ConnectionData& connection,
                           const Key& slotKey, RelayDriverStats& stats)
    : clock_(clock),
      allocation_(allocation),
      connection_(connection),
      bindKey_(RelayKeys::derive(slotKey, KeyPurpose::Bind)),
      stats_(stats),
      batch_(kReceiveBatch, kMaxDatagramBytes + 1) {}

RelayBinding::~RelayBinding() {
  close();
  RelayKeys::wipe(bindKey_);
}

bool RelayBinding::open(const std::string& host, uint16_t port, std::string& error) {
  auto address = SocketAddress::resolve(host, port, error);
  if (!address) return false;
  auto socket = UdpSocket::openFor(*address, error, kSocketBufferBytes);
  if (!socket) return false;
  relay_ = *address;
  socket_ = std::move(socket);
  openedAt_ = clock_.now();
  std::array<uint8_t, 8> session{};
  RelayKeys::random(session);
  ByteReader(session).u64be(session_);
  sendBind();
  // Read after sendBind(), which picks the counter. Acknowledgements below it belong to an earlier
  // start.
  firstBindCounter_ = bindCounter_;
  return true;
}

void RelayBinding::sendBind() {
  // Keeps the counter strictly rising even if the wall clock stalls or steps back: after 1000, a
  // clock at 990 gives 1001, while a clock at 5000 gives 5000.
  bindCounter_ = std::max(bindCounter_ + 1, clock_.wallMicros());
  send(RelayWire::bind(allocation_, connection_, bindCounter_, session_, bindKey_));
  lastBindSent_ = clock_.now();
}

void RelayBinding::send(std::span<const uint8_t> datagram) {
  if (!socket_) return;
  socket_->sendTo(relay_, datagram);
  ++stats_.datagramsSent;
  lastSent_ = clock_.now();
}

void RelayBinding::sendLink(PeerLink& link) {
  outgoing_.clear();
  const double now = clock_.now();
  link.collect(now, hop_, outgoing_);
  if (!socket_ || outgoing_.empty()) return;
  // All of them in as few system calls as the socket allows.
  spans_.assign(outgoing_.begin(), outgoing_.end());
  // The spans point into outgoing_, which must stay unchanged until this returns.
  socket_->sendAll(relay_, spans_);
  stats_.datagramsSent += outgoing_.size();
  lastSent_ = now;
}

void RelayBinding::sayGoodbye(PeerLink& link) {
  // This only queues the message in the channel; sendLink puts it on the wire now, since the
  // caller may drop the link straight afterwards.
  link.channel().sendDisconnect();
  sendLink(link);
}

void RelayBinding::signal(RelayMessage type, uint32_t peer) {
  // Signals are signed by the hop, which exists only after the bind was acknowledged.
  if (!bound_) return;
  send(type == RelayMessage::Kick ? RelayWire::peerSignal(type, peer, hop_) : RelayWire::signal(type, hop_));
}

bool RelayBinding::admit(const RelayDatagram& notice) {
  if (hop_.admit(notice)) return true;
  ++stats_.droppedUnauthentic;
  return false;
}

void RelayBinding::receive(const std::function<void(const RelayDatagram&)>& take) {
  while (socket_) {
    const size_t got = socket_->receiveMany(batch_);
    if (got > 0) receivedAt_ = clock_.now();
    // The socket is tested for each datagram because `take` can call close(), after which the rest
    // of the batch must not be handled.
    for (size_t k = 0; k < got && socket_; ++k) {
      ++stats_.datagramsReceived;
      if (!(batch_.from(k) == relay_)) {
        ++stats_.droppedForeign;
        continue;
      }
      // The batch is set up with one byte more than the largest valid datagram, so an oversized
      // one can be told from one that just fits.
      const auto parsed = batch_.size(k) > kMaxDatagramBytes ? std::nullopt : RelayWire::parse(batch_.datagram(k));
      if (!parsed) {
        ++stats_.droppedMalformed;
      } else if (parsed->type == RelayMessage::BindAck) {
        takeBindAck(*parsed);
      } else if (!bound_) {
        ++stats_.droppedMalformed;
      } else {
        take(*parsed);
      }
    }
    if (got < batch_.capacity()) break;  // nothing more waiting
  }
}

void RelayBinding::takeBindAck(const RelayDatagram& ack) {
  // The relay may answer the offered cipher or ChaCha20-Poly1305, nothing else.
  const Aead acceptable = RelayKeys::agreedAead(static_cast<uint8_t>(ack.hopCipher), RelayKeys::fastestAead());
  // Any counter from the first to the latest bind of this start will do, so a late answer to an
  // earlier try still counts. With binds sent at 5000 and 205000, an answer to either passes and
  // 4999 does not.
  if (ack.counter < firstBindCounter_ || ack.counter > bindCounter_ || ack.hopCipher != acceptable ||
      !RelayWire::bindAckIsAuthentic(ack, allocation_, connection_, bindKey_)) {
    ++stats_.droppedUnauthentic;
    return;
  }
  // Acks of retried binds after the first change nothing: every bind of
  // this start carries the same session, so the relay keeps one hop key.
  if (bound_) return;
  bound_ = true;
  index_ = ack.peer;
  // Done once per bind: a second hop from the same session would have the same key and restart its
  // sequence at 0, repeating nonces.
  hop_ = RelayHop(bindKey_, session_, HopSide::Peer, ack.hopCipher);
}

void RelayBinding::runTimers() {
  if (!socket_ || ended_) return;
  const double t = clock_.now();
  if (!bound_ && t - lastBindSent_ >= kBindRetrySeconds) sendBind();
  if (bound_ && t - lastSent_ >= kKeepAliveSeconds) signal(RelayMessage::Ping);
}

void RelayBinding::close() {
  if (!socket_) return;
  // Must come before the reset, as it needs the socket. After end() bound_ is false, so no Leave
  // is sent.
  signal(RelayMessage::Leave);
  socket_.reset();
  bound_ = false;
}

}  // namespace relay
