/*
 * Runs the relay's socket on one thread: run() receives datagrams in batches, handle() asks
 * RelayTable what to do with each, and permitted Data waits in forwards_ until sendForwards()
 * sends it. The same loop sweeps the table on a timer and sends the notices the table has queued.
 * start() and stop() bracket the thread, and the atomic counters let stats() be read while it
 * runs.
 */
#include "apps/services/relay/RelayServer.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/relay/RelayWire.h"

namespace services {

namespace {

using engine::relay::RelayMessage;
using engine::relay::RelayWire;
using engine::relay::SocketAddress;

// Also bounds how long an idle loop takes to notice stopping_ or a due sweep.
constexpr int kWaitMs = 20;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr size_t kBatch = 32;
constexpr int kRounds = 8;  // batches taken before the timers are looked at

// Relaxed order is enough because the counters guard no other data; a stats() snapshot may
// therefore mix slightly different moments.
void count(std::atomic<uint64_t>& counter, uint64_t by = 1) { counter.fetch_add(by, std::memory_order_relaxed); }
uint64_t read(const std::atomic<uint64_t>& counter) { return counter.load(std::memory_order_relaxed); }

}  // namespace

RelayServer::RelayServer(RelaySettings settings, RelayTable& table, ServerLog& log)
    : settings_(std::move(settings)), table_(table), log_(log) {}

// Destroying a joinable std::thread would terminate the process, so the thread is joined here if
// stop() was not called.
RelayServer::~RelayServer() { stop(); }

void RelayServer::start() {
  if (thread_.joinable()) return;
  if (settings_.port < 0 || settings_.port > 65535) throw std::runtime_error("the relay port is out of range");
  std::string error;
  auto local = SocketAddress::resolve(settings_.address, static_cast<uint16_t>(settings_.port), error);
  // Skipped when the address did not resolve, so the exception below carries the error of
  // whichever step failed.
  if (local) socket_ = engine::relay::UdpSocket::open(*local, error, settings_.socketBufferBytes);
  if (!socket_) throw std::runtime_error("cannot start the relay: " + error);
  port_ = socket_->localPort();
  // Cleared before the thread starts, so a relay that was stopped can be started again.
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  log_.info("relayStarted", {{"address", settings_.address}, {"port", port_}});
}

void RelayServer::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  // The thread uses socket_ without a lock, so it must have ended before the socket is closed.
  thread_.join();
  socket_.reset();
  const RelayStats s = stats();
  log_.info("relayStopped", {{"forwarded", s.forwarded},
                             {"droppedForeign", s.droppedForeign},
                             {"droppedUnauthenticated", s.droppedUnauthenticated},
                             {"droppedReplayed", s.droppedReplayed},
                             {"droppedNoRoute", s.droppedNoRoute},
                             {"droppedMalformed", s.droppedMalformed}});
}

RelayStats RelayServer::stats() const {
  const Counters& c = counters_;
  RelayStats s;
  s.received = read(c.received);
  s.forwarded = read(c.forwarded);
  s.bytesForwarded = read(c.bytesForwarded);
  s.bindsAccepted = read(c.bindsAccepted);
  s.droppedMalformed = read(c.droppedMalformed);
  s.droppedForeign = read(c.droppedForeign);
  s.droppedUnauthenticated = read(c.droppedUnauthenticated);
  s.droppedReplayed = read(c.droppedReplayed);
  s.droppedNoRoute = read(c.droppedNoRoute);
  return s;
}

void RelayServer::run() {
  // A batch of datagrams per system call, each in its own buffer; what is
  // forwarded goes out before the next batch comes in, consecutive
  // datagrams to one address in one send.
  engine::relay::UdpSocket::ReceiveBatch batch(kBatch, engine::relay::kMaxDatagramBytes + 1);
  auto nextSweep = std::chrono::steady_clock::now() + kSweepEvery;
  while (!stopping_) {
    if (socket_->waitReadable(kWaitMs)) {
      for (int round = 0; round < kRounds; ++round) {
        const size_t got = socket_->receiveMany(batch);
        for (size_t k = 0; k < got; ++k) {
          count(counters_.received);
          // The buffers are one byte longer than the largest datagram, so an oversized one shows
          // up here instead of being cut to a length that looks valid.
          if (batch.size(k) > engine::relay::kMaxDatagramBytes) {
            count(counters_.droppedMalformed);
            continue;
          }
          try {
            handle(batch.datagram(k), batch.from(k));
          } catch (const std::exception& failure) {
            // One datagram must not stop the relay (an allocation failing, say).
            log_.error("relayInternalError", {{"what", failure.what()}});
          }
        }
        // Must run before the next receiveMany(), because the queued spans point into the batch's
        // buffers.
        sendForwards();
        // A batch that is not full means the socket has been drained for now. Under steady load
        // the loop takes at most 8 rounds of 32, so 256 datagrams, before it turns to the timers.
        if (got < batch.capacity()) break;
      }
    }
    if (std::chrono::steady_clock::now() >= nextSweep) {
      table_.sweep();
      nextSweep = std::chrono::steady_clock::now() + kSweepEvery;
    }
    // Follows the sweep, so notices about allocations it has just ended go out in the same pass.
    sendNotices();
  }
}

void RelayServer::sendForwards() {
  size_t start = 0;
  while (start < forwards_.size()) {
    // Only neighbours are grouped, which keeps the arrival order: destinations A, A, B, A become
    // three sends.
    size_t end = start + 1;
    while (end < forwards_.size() && forwards_[end].to == forwards_[start].to) ++end;
    spans_.clear();
    for (size_t k = start; k < end; ++k) spans_.push_back(forwards_[k].datagram);
    const size_t sent = socket_->sendAll(forwards_[start].to, spans_);
    count(counters_.forwarded, sent);
    // Bytes of the datagrams taken (they go in order, so the first `sent`
    // unless one in the middle was dropped: close enough for a counter).
    uint64_t bytes = 0;
    for (size_t k = start; k < start + sent; ++k) bytes += forwards_[k].datagram.size();
    count(counters_.bytesForwarded, bytes);
    start = end;
  }
  forwards_.clear();
}

void RelayServer::refuseVersion(std::span<const uint8_t> datagram) {
  // Byte 0 is the version and byte 1 the message type; the length check comes first so both can be
  // read.
  if (datagram.size() < 2 || datagram[0] == engine::relay::kWireVersion ||
      datagram[1] != static_cast<uint8_t>(engine::relay::RelayMessage::Bind) || versionLogged_[datagram[0]]) {
    return;
  }
  versionLogged_[datagram[0]] = true;
  log_.warning("relayVersionRefused", {{"version", datagram[0]}, {"speaks", engine::relay::kWireVersion}});
}

void RelayServer::handle(std::span<uint8_t> datagram, const SocketAddress& from) {
  const auto parsed = RelayWire::parse(datagram);
  if (!parsed) {
    count(counters_.droppedMalformed);
    refuseVersion(datagram);
    return;
  }
  RelayTable::Outcome outcome = RelayTable::Outcome::Done;
  switch (parsed->type) {
    case RelayMessage::Bind: {
      std::vector<uint8_t> ack;
      // Only an accepted bind is answered; the other outcomes are counted and the peer hears
      // nothing.
      switch (table_.bind(*parsed, from, ack)) {
        case RelayTable::BindOutcome::Accepted:
          count(counters_.bindsAccepted);
          sendForwards();  // what came before it goes before it
          socket_->sendTo(from, ack);
          break;
        case RelayTable::BindOutcome::Refused:
          count(counters_.droppedUnauthenticated);
          break;
        case RelayTable::BindOutcome::Replayed:
          count(counters_.droppedReplayed);
          break;
      }
      return;
    }
    case RelayMessage::Data: {
      SocketAddress to;
      uint32_t source = 0;
      // The destination address and the sender's index are copied out, so nothing in the table is
      // used after its lock is released.
      outcome = table_.route(*parsed, from, to, source);
      if (outcome == RelayTable::Outcome::Done) {
        // Sent with the rest of the batch (the buffer lives until then).
        forwards_.push_back({to, datagram.first(RelayWire::toDeliver(datagram, source))});
        return;
      }
      break;
    }
    case RelayMessage::Ping:
      outcome = table_.touch(*parsed, from);
      break;
    case RelayMessage::Leave:
      outcome = table_.leave(*parsed, from);
      break;
    case RelayMessage::Kick:
      outcome = table_.kick(*parsed, from);
      break;
    default:
      count(counters_.droppedMalformed);
      return;
  }
  // Done matches none of these, so a Ping, Leave or Kick that succeeded adds to no drop counter.
  if (outcome == RelayTable::Outcome::Foreign) count(counters_.droppedForeign);
  if (outcome == RelayTable::Outcome::Unauthentic) count(counters_.droppedUnauthenticated);
  if (outcome == RelayTable::Outcome::NoRoute) count(counters_.droppedNoRoute);
}

void RelayServer::sendNotices() {
  // The table hands the list over under its lock, and the sending happens outside it.
  for (const RelayNotice& notice : table_.takeNotices()) socket_->sendTo(notice.to, notice.datagram);
}

}  // namespace services
