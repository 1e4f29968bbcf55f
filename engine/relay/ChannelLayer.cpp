/*
 * Cuts packets into numbered fragments, packs them as frames into datagrams, and rebuilds packets
 * from the frames that arrive. send only queues; collect produces the datagrams, so the caller
 * must run it regularly for acknowledgements, resends and keep-alives to go out. receive
 * dispatches on the frame kind: data frames feed reassembly, and reliable ones also make an
 * acknowledgement due, while acknowledgement frames update the in-flight queue, the round-trip
 * estimate and the congestion window that the next collect sends by. Both calls must be given
 * times from the same clock, in seconds. Nothing here locks.
 */
#include "engine/relay/ChannelLayer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/bytes/ByteReader.h"

namespace engine::relay {

namespace {

// These values go on the wire, so both ends must agree on them; receive fails on a kind it doesn't
// list.
enum Frame : uint8_t {
  kReliable = 0x01,
  kUnreliable = 0x02,
  kAck = 0x03,
  kKeepAlive = 0x04,
  kDisconnect = 0x05,
  kAckMore = 0x06,
};
// A packet that fits in one fragment carries both bits (3), and a middle fragment carries 0.
enum Flags : uint8_t { kFirst = 1, kLast = 2 };

constexpr size_t kReliableHeader = 1 + 4 + 1 + 2;
constexpr size_t kUnreliableHeader = 1 + 4 + 2 + 2 + 2;
constexpr size_t kAckBytes = 1 + 4 + 8;
// Unreliable messages under reassembly at once; this bounds the memory that unfinished ones can
// hold.
constexpr size_t kMaxPartials = 4;
// Later fragments acknowledged before one that make it count as lost.
constexpr uint32_t kReorderLimit = 3;
constexpr double kMinBurst = 16;
constexpr double kPacingGain = 1.5;
// What a loss leaves of the window.
constexpr double kBackOff = 0.7;

// Sequence numbers wrap; a is before b when b is less than half the range ahead.
bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// Packs frames into datagrams of at most `limit` bytes.
class Packer {
 public:
  // Finished datagrams are appended to `out`, which must outlive the packer.
  Packer(size_t limit, std::vector<std::vector<uint8_t>>& out) : limit_(limit), out_(out) {}
  // The datagram to write a frame of `bytes` into.
  std::vector<uint8_t>& room(size_t bytes) {
    // A frame is not split across datagrams: when it doesn't fit behind what is already there, the
    // current datagram is closed first. The returned reference is only good for that one frame, as
    // the next call may move the buffer away.
    if (!current_.empty() && current_.size() + bytes > limit_) finish();
    if (current_.capacity() == 0) current_.reserve(limit_);
    return current_;
  }
  void finish() {
    if (current_.empty()) return;
    out_.push_back(std::move(current_));
    // A moved-from vector has an unspecified value; clearing makes it empty for certain, which
    // room and finish both test.
    current_.clear();
    ++produced_;
  }
  size_t produced() const { return produced_; }

 private:
  size_t limit_;
  std::vector<std::vector<uint8_t>>& out_;
  std::vector<uint8_t> current_;
  size_t produced_ = 0;
};

void storeBe(uint8_t* at, uint64_t value, size_t count) {
  for (size_t i = 0; i < count; ++i) at[i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

// The length field has two bytes, so `bytes` may hold 65535 at most. Fragment sizes derive from
// maxDatagramFrames, which has to respect that.
void writeReliable(std::vector<uint8_t>& out, uint32_t seq, uint8_t flags, std::span<const uint8_t> bytes) {
  const size_t at = out.size();
  out.resize(at + kReliableHeader + bytes.size());
  uint8_t* p = out.data() + at;
  p[0] = kReliable;
  storeBe(p + 1, seq, 4);
  p[5] = flags;
  storeBe(p + 6, bytes.size(), 2);
  std::copy(bytes.begin(), bytes.end(), p + kReliableHeader);
}

void writeUnreliable(std::vector<uint8_t>& out, uint32_t seq, uint16_t index, uint16_t count,
                     std::span<const uint8_t> bytes) {
  const size_t at = out.size();
  out.resize(at + kUnreliableHeader + bytes.size());
  uint8_t* p = out.data() + at;
  p[0] = kUnreliable;
  storeBe(p + 1, seq, 4);
  storeBe(p + 5, index, 2);
  storeBe(p + 7, count, 2);
  storeBe(p + 9, bytes.size(), 2);
  std::copy(bytes.begin(), bytes.end(), p + kUnreliableHeader);
}

void writeAck(std::vector<uint8_t>& out, uint8_t kind, uint32_t seq, uint64_t bits) {
  const size_t at = out.size();
  out.resize(at + kAckBytes);
  out[at] = kind;
  storeBe(out.data() + at + 1, seq, 4);
  storeBe(out.data() + at + 5, bits, 8);
}

}  // namespace

// maxDatagramFrames must exceed both header sizes, because the subtractions are unsigned. With the
// default 1200, a reliable fragment carries 1192 bytes and an unreliable one 1189. The clamp needs
// minWindow to be no larger than sendWindow.
ChannelLayer::ChannelLayer(ChannelSettings settings)
    : settings_(settings),
      reliablePiece_(settings.maxDatagramFrames - kReliableHeader),
      unreliablePiece_(settings.maxDatagramFrames - kUnreliableHeader),
      rto_(settings.initialRetransmit),
      cwnd_(std::clamp(settings.initialWindow, settings.minWindow, static_cast<double>(settings.sendWindow))),
      ssthresh_(static_cast<double>(settings.sendWindow)) {}

bool ChannelLayer::send(Delivery delivery, std::span<const uint8_t> packet) {
  if (packet.size() > settings_.maxPacketBytes) return false;
  const size_t piece = delivery == Delivery::ReliableOrdered ? reliablePiece_ : unreliablePiece_;
  // Rounds up: 3000 reliable bytes at 1192 each give 3 fragments of 1192, 1192 and 616. An empty
  // packet still takes one fragment, so that it reaches the peer.
  const size_t count = std::max<size_t>(1, (packet.size() + piece - 1) / piece);
  if (delivery == Delivery::ReliableOrdered) {
    for (size_t i = 0; i < count; ++i) {
      const auto bytes = packet.subspan(i * piece, std::min(piece, packet.size() - i * piece));
      uint8_t flags = 0;
      if (i == 0) flags |= kFirst;
      if (i + 1 == count) flags |= kLast;
      waiting_.push_back({nextSeq_++, flags, {bytes.begin(), bytes.end()}});
    }
    return true;
  }
  // Index and count travel as u16. The check comes before a sequence number is used up.
  if (count > UINT16_MAX) return false;
  const uint32_t seq = nextUnreliable_++;
  for (size_t i = 0; i < count; ++i) {
    const auto bytes = packet.subspan(i * piece, std::min(piece, packet.size() - i * piece));
    // Computed before the frame is written, so the current size plus header and payload is where
    // this frame will end.
    unreliableEnds_.push_back(unreliableBytes_.size() + kUnreliableHeader + bytes.size());
    writeUnreliable(unreliableBytes_, seq, static_cast<uint16_t>(i), static_cast<uint16_t>(count), bytes);
  }
  return true;
}

// ---------------------------------------------------------------- receiving

bool ChannelLayer::receive(std::span<const uint8_t> frames, double now, std::vector<ChannelPacket>& out) {
  ByteReader in(frames);
  while (!in.atEnd()) {
    uint8_t kind = 0;
    in.u8(kind);
    switch (kind) {
      case kReliable: {
        uint32_t seq = 0;
        uint8_t flags = 0;
        uint16_t length = 0;
        std::span<const uint8_t> bytes;
        if (!in.u32be(seq) || !in.u8(flags) || !in.u16be(length) || !in.bytes(length, bytes)) return false;
        if (flags > (kFirst | kLast) || !takeReliable(seq, flags, bytes, out)) return false;
        break;
      }
      case kUnreliable: {
        uint32_t seq = 0;
        uint16_t index = 0, count = 0, length = 0;
        std::span<const uint8_t> bytes;
        if (!in.u32be(seq) || !in.u16be(index) || !in.u16be(count) || !in.u16be(length) || !in.bytes(length, bytes)) {
          return false;
        }
        if (!takeUnreliable(seq, index, count, bytes, out)) return false;
        break;
      }
      case kAck: {
        uint32_t next = 0;
        uint64_t bits = 0;
        if (!in.u32be(next) || !in.u64be(bits) || !takeAck(next, bits, now)) return false;
        break;
      }
      case kAckMore: {
        uint32_t from = 0;
        uint64_t bits = 0;
        if (!in.u32be(from) || !in.u64be(bits) || !takeAckMore(from, bits, now)) return false;
        break;
      }
      case kKeepAlive:
        break;
      case kDisconnect:
        peerDisconnected_ = true;
        break;
      default:
        return false;
    }
  }
  return true;
}

bool ChannelLayer::takeReliable(uint32_t seq, uint8_t flags, std::span<const uint8_t> bytes,
                                std::vector<ChannelPacket>& out) {
  // Set even for a duplicate or a fragment out of the window: the peer keeps resending until it
  // hears an acknowledgement, so a lost one must be repeated.
  ackDue_ = true;
  // Already delivered (our acknowledgement was lost), or further ahead than
  // we buffer (the sender will send it again).
  if (before(seq, nextExpected_) || seq - nextExpected_ >= settings_.receiveWindow) return true;
  if (seq != nextExpected_) {
    // A second copy of a buffered fragment changes nothing; the first is kept.
    ahead_.try_emplace(seq, Fragment{seq, flags, {bytes.begin(), bytes.end()}});
    return true;  // waits for the ones before it
  }
  // The next expected one (the usual case) is taken at once.
  ++nextExpected_;
  if (!takeInOrder(flags, bytes, out)) return false;
  return ahead_.empty() || drainInOrder(out);
}

// Fragments must form clean runs from first to last. A first one inside an open message, or a
// later one with no message open, is a protocol error, since order is already guaranteed here.
bool ChannelLayer::takeInOrder(uint8_t flags, std::span<const uint8_t> bytes, std::vector<ChannelPacket>& out) {
  if (flags & kFirst) {
    if (inMessage_) return false;
    if (flags & kLast) {  // a whole packet
      out.push_back({Delivery::ReliableOrdered, {bytes.begin(), bytes.end()}});
      return true;
    }
    inMessage_ = true;
    assembling_.clear();
  } else if (!inMessage_) {
    return false;
  }
  if (assembling_.size() + bytes.size() > settings_.maxPacketBytes) return false;
  assembling_.insert(assembling_.end(), bytes.begin(), bytes.end());
  if (flags & kLast) {
    out.push_back({Delivery::ReliableOrdered, std::move(assembling_)});
    assembling_ = {};
    inMessage_ = false;
  }
  return true;
}

// Looks up by exact number, so the map's numeric order doesn't matter when sequence numbers wrap.
bool ChannelLayer::drainInOrder(std::vector<ChannelPacket>& out) {
  for (auto it = ahead_.find(nextExpected_); it != ahead_.end(); it = ahead_.find(nextExpected_)) {
    Fragment fragment = std::move(it->second);
    ahead_.erase(it);
    ++nextExpected_;
    if (!takeInOrder(fragment.flags, fragment.bytes, out)) return false;
  }
  return true;
}

bool ChannelLayer::takeUnreliable(uint32_t seq, uint16_t index, uint16_t count, std::span<const uint8_t> bytes,
                                  std::vector<ChannelPacket>& out) {
  // With the defaults, 262144 / 1189 + 1 = 221 fragments. The bound uses this side's fragment
  // size, so a peer cutting smaller pieces could have a large packet refused.
  const size_t maxFragments = settings_.maxPacketBytes / unreliablePiece_ + 1;
  if (count == 0 || index >= count || count > maxFragments) return false;
  if (anyUnreliable_ && !before(lastUnreliable_, seq)) return true;  // older than one delivered

  const auto deliver = [&](std::vector<uint8_t> packet) {
    out.push_back({Delivery::UnreliableSequenced, std::move(packet)});
    anyUnreliable_ = true;
    lastUnreliable_ = seq;
    // Drops this message's own partial and all older ones, which could no longer be delivered.
    // References into partials_ may dangle afterwards, so the packet is passed by value.
    std::erase_if(partials_, [&](const auto& entry) { return !before(seq, entry.first); });
  };
  if (count == 1) {
    deliver({bytes.begin(), bytes.end()});
    return true;
  }
  auto it = partials_.find(seq);
  if (it == partials_.end()) {
    if (partials_.size() >= kMaxPartials) {
      auto oldest = partials_.begin();
      // The map's first key need not be the oldest: with keys 0 and 0xFFFFFFFF, the latter was
      // sent first although it sorts last.
      for (auto p = partials_.begin(); p != partials_.end(); ++p) {
        if (before(p->first, oldest->first)) oldest = p;
      }
      partials_.erase(oldest);
    }
    Partial fresh;
    fresh.count = count;
    fresh.pieces.resize(count);
    fresh.have.resize(count);
    it = partials_.emplace(seq, std::move(fresh)).first;
  }
  Partial& partial = it->second;
  if (partial.count != count) return false;
  // Duplicates are skipped, so `received` counts distinct pieces and reaches `count` only when
  // none is missing.
  if (!partial.have[index]) {
    partial.have[index] = true;
    partial.pieces[index].assign(bytes.begin(), bytes.end());
    ++partial.received;
  }
  if (partial.received < count) return true;
  std::vector<uint8_t> packet;
  for (const auto& piece : partial.pieces) {
    if (packet.size() + piece.size() > settings_.maxPacketBytes) return false;
    packet.insert(packet.end(), piece.begin(), piece.end());
  }
  deliver(std::move(packet));
  return true;
}

// One past the last fragment sent. nextSeq_ won't do while fragments wait: with 0 to 4 sent and 5
// to 9 queued it is 10, but the answer is 5.
uint32_t ChannelLayer::sentEnd() const {
  if (!inFlight_.empty()) return inFlight_.back().fragment.seq + 1;
  return waiting_.empty() ? nextSeq_ : waiting_.front().seq;
}

void ChannelLayer::acknowledge(InFlight& entry, double now) {
  if (entry.acknowledged) return;
  entry.acknowledged = true;
  --outstanding_;
  // After a resend, the acknowledgement could belong to either copy, so the elapsed time says
  // nothing reliable.
  if (!entry.resent) measure(now - entry.sentAt);  // only unambiguous samples
  const uint32_t seq = entry.fragment.seq;
  if (!anyAcknowledged_ || before(highestAcknowledged_, seq)) {
    highestAcknowledged_ = seq;
    rescan_ = true;  // fragments before it may now count as lost
  }
  anyAcknowledged_ = true;
  // Recovery ends with the first acknowledgement of a fragment sent after it began; until then the
  // window doesn't grow.
  if (recovering_ && !before(seq, recoveryEnd_)) recovering_ = false;
  if (recovering_) return;
  // Slow start, then one fragment per window.
  cwnd_ += cwnd_ < ssthresh_ ? 1.0 : 1.0 / cwnd_;
  // Growth in numbers: below the threshold 32 becomes 33; above it 40 becomes 40.025, so about 40
  // acknowledgements add one fragment.
  cwnd_ = std::min(cwnd_, static_cast<double>(settings_.sendWindow));
}

bool ChannelLayer::takeAck(uint32_t next, uint64_t bits, double now) {
  // An acknowledgement of what was never sent is a broken peer.
  if (before(sentEnd(), next)) return false;
  for (InFlight& entry : inFlight_) {
    if (!before(entry.fragment.seq, next)) break;
    acknowledge(entry, now);
  }
  // Bit 0 stands for next + 1, since `next` itself is the one the peer still lacks. The queue is
  // trimmed only afterwards.
  if (!takeAckMore(next + 1, bits, now)) return false;
  while (!inFlight_.empty() && inFlight_.front().acknowledged) inFlight_.pop_front();
  return true;
}

bool ChannelLayer::takeAckMore(uint32_t from, uint64_t bits, double now) {
  // Zero bits would make `highest` below -1 + 1, so they are handled first.
  if (bits == 0 || inFlight_.empty()) return true;
  // Bits for fragments never sent are a broken peer.
  const int highest = 63 - std::countl_zero(bits);
  if (!before(from + static_cast<uint32_t>(highest), sentEnd())) return false;
  const uint32_t oldest = inFlight_.front().fragment.seq;
  for (int i = 0; i <= highest; ++i) {
    if (!((bits >> i) & 1)) continue;
    const uint32_t seq = from + static_cast<uint32_t>(i);
    // A late acknowledgement may name fragments already removed from the queue.
    if (before(seq, oldest)) continue;
    // Works as an index because the queue holds consecutive numbers, acknowledged entries
    // included.
    const size_t at = seq - oldest;
    if (at < inFlight_.size()) acknowledge(inFlight_[at], now);
  }
  return true;
}

void ChannelLayer::lost(uint32_t seq) {
  // Several losses from one window count as a single sign of congestion: 40 drops to 28 once, not
  // once per fragment.
  if (recovering_ && before(seq, recoveryEnd_)) return;
  ssthresh_ = std::max(cwnd_ * kBackOff, settings_.minWindow);
  cwnd_ = ssthresh_;
  recovering_ = true;
  recoveryEnd_ = sentEnd();
}

void ChannelLayer::measure(double sample) {
  if (!measured_) {
    srtt_ = sample;
    rttvar_ = sample / 2;
    measured_ = true;
  } else {
    // Must use the old srtt_, so it precedes the update below. Samples of 0.1 then 0.2 give a
    // variance of 0.0625, a mean of 0.1125 and a timeout of 0.3625 seconds.
    rttvar_ = 0.75 * rttvar_ + 0.25 * std::abs(srtt_ - sample);
    srtt_ = 0.875 * srtt_ + 0.125 * sample;
  }
  rto_ = std::clamp(srtt_ + 4 * rttvar_, settings_.minRetransmit, settings_.maxRetransmit);
}

// ---------------------------------------------------------------- sending

void ChannelLayer::resend(InFlight& entry, double now, std::vector<uint8_t>& out) {
  const Fragment& f = entry.fragment;
  writeReliable(out, f.seq, f.flags, f.bytes);
  entry.sentAt = now;
  entry.resent = true;
  ++resent_;
}

void ChannelLayer::collect(double now, std::vector<std::vector<uint8_t>>& datagrams) {
  Packer packer(settings_.maxDatagramFrames, datagrams);
  if (ackDue_) {
    // An Ack for the 64 fragments after the next expected; AckMore frames
    // for whatever arrived further ahead.
    std::vector<uint64_t>& words = ackWords_;
    // Word w covers offsets 64w to 64w + 63 past nextExpected_ + 1. Word 0 goes into the Ack, the
    // others into AckMore frames when not zero.
    words.assign((settings_.receiveWindow + 63) / 64 + 1, 0);
    for (const auto& [seq, fragment] : ahead_) {
      const uint32_t offset = seq - nextExpected_ - 1;
      if (offset / 64 < words.size()) words[offset / 64] |= uint64_t{1} << (offset % 64);
    }
    writeAck(packer.room(kAckBytes), kAck, nextExpected_, words[0]);
    for (size_t w = 1; w < words.size(); ++w) {
      if (words[w] == 0) continue;
      writeAck(packer.room(kAckBytes), kAckMore, nextExpected_ + 1 + static_cast<uint32_t>(64 * w), words[w]);
    }
    ackDue_ = false;
  }

  // Pacing: credit accrues at 1.5 windows per round trip, up to a burst.
  const double burst = std::max(kMinBurst, cwnd_ / 2);
  // Without a round trip there is no rate to pace by, so the congestion window alone limits
  // sending.
  if (!measured_) {
    credit_ = cwnd_;
  } else {
    // With a window of 32 and a round trip of 0.1 s, 10 ms earn 4.8 fragments. The floor on srtt_
    // prevents division by zero.
    credit_ = std::min(credit_ + kPacingGain * cwnd_ * (now - lastCollect_) / std::max(srtt_, 1e-4), burst);
  }
  lastCollect_ = now;

  // The fragments due again; the scan is skipped while none can be (no
  // acknowledgement since the last one, and no timer run out).
  if (rescan_ || now >= nextDue_) {
    rescan_ = false;
    nextDue_ = std::numeric_limits<double>::infinity();
    for (InFlight& entry : inFlight_) {
      if (entry.acknowledged) continue;
      const uint32_t seq = entry.fragment.seq;
      // With 10 the highest acknowledged, 7 qualifies and 8 does not. This early resend happens
      // once per fragment; later ones wait for the timer.
      const bool behind = !entry.fastResent && anyAcknowledged_ && before(seq, highestAcknowledged_) &&
                          highestAcknowledged_ - seq >= kReorderLimit;
      const bool overtaken = behind && now - entry.sentAt >= srtt_;
      const bool timedOut = now - entry.sentAt >= entry.timeout;
      if (!overtaken && !timedOut) {
        nextDue_ = std::min(nextDue_, entry.sentAt + (behind ? std::min(srtt_, entry.timeout) : entry.timeout));
        continue;
      }
      // Out of credit with fragments still due: the flag makes the next collect scan again,
      // whatever nextDue_ says.
      if (credit_ < 1) {
        rescan_ = true;
        break;
      }
      lost(seq);
      resend(entry, now, packer.room(kReliableHeader + entry.fragment.bytes.size()));
      if (overtaken) {
        entry.fastResent = true;
      } else {
        // Each timer expiry doubles this fragment's wait: 0.2, 0.4, 0.8, then the 1.0 cap.
        entry.timeout = std::min(entry.timeout * 2, settings_.maxRetransmit);
      }
      nextDue_ = std::min(nextDue_, now + entry.timeout);
      credit_ -= 1;
    }
  }
  // The queue size includes acknowledged entries stuck behind a gap, so the span of numbers in
  // flight stays within sendWindow. The peer's receiveWindow should be at least as large, or it
  // drops the furthest ones.
  while (!waiting_.empty() && inFlight_.size() < settings_.sendWindow && static_cast<double>(outstanding_) < cwnd_ &&
         credit_ >= 1) {
    InFlight entry{std::move(waiting_.front()), now, rto_, false, false, false};
    waiting_.pop_front();
    const Fragment& f = entry.fragment;
    writeReliable(packer.room(kReliableHeader + f.bytes.size()), f.seq, f.flags, f.bytes);
    nextDue_ = std::min(nextDue_, now + entry.timeout);
    inFlight_.push_back(std::move(entry));
    ++outstanding_;
    credit_ -= 1;
  }
  // Unreliable frames skip window and pacing and are sent once; the recorded ends keep each frame
  // whole.
  size_t frameStart = 0;
  for (const size_t frameEnd : unreliableEnds_) {
    std::vector<uint8_t>& out = packer.room(frameEnd - frameStart);
    out.insert(out.end(), unreliableBytes_.begin() + static_cast<std::ptrdiff_t>(frameStart),
               unreliableBytes_.begin() + static_cast<std::ptrdiff_t>(frameEnd));
    frameStart = frameEnd;
  }
  unreliableBytes_.clear();
  unreliableEnds_.clear();
  if (disconnectDue_) {
    packer.room(1).push_back(kDisconnect);
    disconnectDue_ = false;
  }
  packer.finish();
  // The count is only right after finish has closed the last datagram. lastSent_ starts far in the
  // past, so a first collect with nothing to send emits a KeepAlive.
  if (packer.produced() == 0 && now - lastSent_ >= settings_.keepAliveInterval) {
    packer.room(1).push_back(kKeepAlive);
    packer.finish();
  }
  if (packer.produced() > 0) lastSent_ = now;
}

}  // namespace engine::relay
