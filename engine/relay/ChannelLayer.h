#pragma once
// The two deliveries of one link over datagrams that may be lost,
// duplicated or reordered: reliable-ordered packets (numbered fragments,
// acknowledged and sent again until acknowledged, delivered once and in
// order) and unreliable-sequenced ones (numbered messages; a message older
// than one already delivered is discarded). Packets larger than a datagram
// travel in fragments. Knows nothing of sockets, relays or keys: frames in,
// frames out, with the time given by the caller.
//
// Reliable sending is paced and held to a congestion window, so a sender
// with many packets queued neither floods the path nor storms it with
// resends: the window opens by one fragment per acknowledged fragment up to
// the slow-start threshold and by one per window after it; a loss (a
// fragment's resend timer running out, or three later fragments
// acknowledged before it) cuts it to 0.7 of itself, once per window of
// fragments sent.
// New fragments go out at 1.5 windows per smoothed round trip, in bursts of
// at most half a window (16 fragments at least).
//
// Frames, several to a datagram (integers big-endian):
//   Reliable    0x01  seq (u32) | flags (u8: 1 first, 2 last fragment) | length (u16) | bytes
//   Unreliable  0x02  seq (u32) | fragment (u16) | fragments (u16) | length (u16) | bytes
//   Ack         0x03  next (u32): every seq below arrived | bits (u64): bit i set when next+1+i arrived
//   AckMore     0x06  from (u32) | bits (u64): bit i set when from+i arrived (beyond an Ack's reach)
//   KeepAlive   0x04
//   Disconnect  0x05

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <vector>

#include "engine/net/TransportDriver.h"

namespace engine::relay {

struct ChannelSettings {
  size_t maxDatagramFrames = 1200;    // frame bytes one datagram may carry
  size_t maxPacketBytes = 256 * 1024;  // larger packets are refused both ways
  size_t sendWindow = 1024;            // reliable fragments in flight at most (the congestion window's ceiling)
  size_t receiveWindow = 1024;         // reliable fragments buffered ahead of the next expected
  double initialWindow = 32;           // congestion window at the start, in fragments
  double minWindow = 4;
  double initialRetransmit = 0.2;      // seconds, before any round trip was measured
  double minRetransmit = 0.03;
  double maxRetransmit = 1.0;
  double keepAliveInterval = 1.0;      // a frame is sent at least this often
};

struct ChannelPacket {
  Delivery delivery = Delivery::ReliableOrdered;
  std::vector<uint8_t> data;
};

class ChannelLayer {
 public:
  explicit ChannelLayer(ChannelSettings settings);

  // Queues a packet; false when it is larger than maxPacketBytes.
  bool send(Delivery delivery, std::span<const uint8_t> packet);
  // Asks the peer to end the link (sent with the next collect).
  void sendDisconnect() { disconnectDue_ = true; }

  // Takes the frames of one datagram and appends the packets they complete.
  // False when the peer broke the protocol (malformed frames, a packet over
  // the limit); the link should end.
  bool receive(std::span<const uint8_t> frames, double now, std::vector<ChannelPacket>& out);
  // The peer sent Disconnect.
  bool peerDisconnected() const { return peerDisconnected_; }

  // The datagrams (as frame bytes) to send at `now`: acknowledgements,
  // fragments due again, new fragments within the window, unreliable
  // packets, Disconnect, or a KeepAlive when nothing else went out lately.
  void collect(double now, std::vector<std::vector<uint8_t>>& datagrams);

  // Reliable fragments sent and not yet acknowledged, or waiting to be sent.
  size_t unacknowledged() const { return inFlight_.size() + waiting_.size(); }
  double retransmitTimeout() const { return rto_; }
  double congestionWindow() const { return cwnd_; }
  // Reliable fragments sent again, for any reason.
  uint64_t resent() const { return resent_; }

 private:
  struct Fragment {
    uint32_t seq = 0;
    uint8_t flags = 0;
    std::vector<uint8_t> bytes;
  };
  struct InFlight {
    Fragment fragment;
    double sentAt = 0;
    double timeout = 0;
    bool resent = false;
    bool acknowledged = false;
    bool fastResent = false;  // sent again because later fragments were acknowledged first
  };
  struct Partial {
    uint16_t count = 0;
    size_t received = 0;
    std::vector<std::vector<uint8_t>> pieces;
    std::vector<bool> have;
  };

  bool takeReliable(uint32_t seq, uint8_t flags, std::span<const uint8_t> bytes, std::vector<ChannelPacket>& out);
  bool drainInOrder(std::vector<ChannelPacket>& out);
  // The fragment after the last one taken in order.
  bool takeInOrder(uint8_t flags, std::span<const uint8_t> bytes, std::vector<ChannelPacket>& out);
  bool takeUnreliable(uint32_t seq, uint16_t index, uint16_t count, std::span<const uint8_t> bytes,
                      std::vector<ChannelPacket>& out);
  bool takeAck(uint32_t next, uint64_t bits, double now);
  bool takeAckMore(uint32_t from, uint64_t bits, double now);
  void acknowledge(InFlight& entry, double now);
  uint32_t sentEnd() const;
  void measure(double sample);
  // A fragment sent before the current recovery began was lost: the window
  // shrinks, once per window of fragments.
  void lost(uint32_t seq);
  void resend(InFlight& entry, double now, std::vector<uint8_t>& out);

  ChannelSettings settings_;
  size_t reliablePiece_;
  size_t unreliablePiece_;

  // Sending.
  uint32_t nextSeq_ = 0;
  std::deque<InFlight> inFlight_;  // consecutive seqs from the oldest unacknowledged
  std::deque<Fragment> waiting_;   // beyond the window
  std::vector<uint8_t> unreliableBytes_;  // unreliable frames waiting, back to back
  std::vector<size_t> unreliableEnds_;    // where each ends
  uint32_t nextUnreliable_ = 0;
  bool disconnectDue_ = false;
  double lastSent_ = -1e9;
  double srtt_ = 0;
  double rttvar_ = 0;
  bool measured_ = false;
  double rto_;
  double cwnd_;
  double ssthresh_;
  bool recovering_ = false;
  uint32_t recoveryEnd_ = 0;  // losses of fragments before it belong to the current recovery
  bool anyAcknowledged_ = false;
  uint32_t highestAcknowledged_ = 0;
  size_t outstanding_ = 0;  // in flight and not acknowledged
  bool rescan_ = false;     // an acknowledgement came: fragments may have been overtaken
  double nextDue_ = 0;      // no fragment is due again before this
  double credit_ = 0;       // fragments the pacing lets out now
  double lastCollect_ = 0;
  uint64_t resent_ = 0;

  // Receiving.
  uint32_t nextExpected_ = 0;
  std::map<uint32_t, Fragment> ahead_;
  std::vector<uint8_t> assembling_;
  bool inMessage_ = false;
  bool ackDue_ = false;
  std::vector<uint64_t> ackWords_;  // scratch for the acknowledgement bits
  bool anyUnreliable_ = false;
  uint32_t lastUnreliable_ = 0;
  std::map<uint32_t, Partial> partials_;
  bool peerDisconnected_ = false;
};

}  // namespace engine::relay
