#pragma once
// The relay's allocations, shared by the HTTP control plane and the UDP data
// plane. Thread-safe.
//
// Rules:
// - An allocation is for 1..100 clients besides its host; a player holds at
//   most maxAllocationsPerPlayer at once. Its join code stays the same for
//   its whole life, and only its creator may read it.
// - Joining by code adds a client slot, refused when the code is unknown or
//   its allocation ended (JoinCodeNotFound) or every client slot is taken
//   (AllocationFull). A player holds at most one client slot of an
//   allocation: joining again hands back the same slot; the host, which
//   has its own, is refused (AllocationFull).
// - Each slot has its own key: the host gets the allocation key, a client
//   the key of its own slot (derived from the allocation key and its index),
//   so no holder can bind, or speak for, a slot that is not its own.
// - A slot is bound by a Bind datagram carrying its connection data, with a
//   MAC under the slot's bind key and a counter above the slot's last;
//   anything else is refused (or a replay). Once bound, every datagram from
//   its address must carry that binding's hop trailer (engine/relay/RelayHop.h)
//   or it is dropped; the slot may send Data to the other side of its
//   allocation (the host to any bound client, a client to the host) and
//   nowhere else.
// - An allocation ends when its host leaves or is silent for the keep-alive
//   time-out, or when its host never binds within the unbound time-out; its
//   bound clients are told (Closed). A client slot ends when its client
//   leaves, is silent too long, is never bound, or is kicked by the host.
// Expiry is checked whenever an allocation is looked at, and by sweep().
//
// Datagrams the table wants sent (Closed, PeerLeft) queue up as notices for
// the data plane to take.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/services/relay/RelayRecord.h"
#include "apps/services/relay/RelaySettings.h"
#include "apps/services/ServerClock.h"
#include "apps/services/ServerLog.h"
#include "engine/relay/SocketAddress.h"

namespace services {

struct AllocationGrant {
  std::string allocationId;
  ConnectionData connection{};
  Key key{};
  int maxConnections = 0;
};

struct JoinGrant {
  std::string allocationId;
  ConnectionData connection{};
  ConnectionData hostConnection{};
  Key key{};
};

struct RelayNotice {
  engine::relay::SocketAddress to;
  std::vector<uint8_t> datagram;
};

class RelayTable {
 public:
  static constexpr int kMaxConnections = 100;

  RelayTable(const ServerClock& clock, ServerLog& log, RelaySettings settings);

  // ---- Control plane: refusals are thrown as ServiceError.
  AllocationGrant create(const std::string& playerId, int64_t maxConnections);
  std::string joinCode(const std::string& playerId, const std::string& allocationId);
  JoinGrant join(const std::string& playerId, const std::string& joinCode);

  // ---- Data plane.
  enum class BindOutcome { Accepted, Refused, Replayed };
  // On Accepted, `ack` holds the BindAck to send back.
  BindOutcome bind(const engine::relay::RelayDatagram& bind, const engine::relay::SocketAddress& from,
                   std::vector<uint8_t>& ack);

  // Foreign: from an address bound to no slot; Unauthentic: from a bound
  // address but without its holder's hop trailer (forged or replayed).
  enum class Outcome { Done, Foreign, Unauthentic, NoRoute };
  // Where a Data datagram from `from` goes (`to`), and the index to stamp as
  // its source.
  Outcome route(const engine::relay::RelayDatagram& data, const engine::relay::SocketAddress& from,
                engine::relay::SocketAddress& to, uint32_t& source);
  Outcome touch(const engine::relay::RelayDatagram& ping, const engine::relay::SocketAddress& from);
  Outcome leave(const engine::relay::RelayDatagram& leave, const engine::relay::SocketAddress& from);
  Outcome kick(const engine::relay::RelayDatagram& kick, const engine::relay::SocketAddress& from);

  // Ends whatever has expired.
  void sweep();
  std::vector<RelayNotice> takeNotices();
  std::size_t allocationCount() const;

 private:
  struct SlotRef {
    RelayRecord* record;
    uint32_t index;
  };

  bool expired(const RelayRecord& record, int64_t nowMs) const;
  // The allocation, unless it is unknown or has expired (then it is ended).
  RelayRecord* live(const std::string& idText, int64_t nowMs);
  void end(RelayRecord& record, const char* reason);
  void dropClient(RelayRecord& record, uint32_t index, bool tellHost, bool tellClient, const char* reason);
  void pruneClients(RelayRecord& record, int64_t nowMs);
  RelaySlot* slotAt(RelayRecord& record, uint32_t index);
  // The slot that sent `datagram` from `from`, when it is bound there and the
  // datagram proves its holder; otherwise none, and why in `refusal`.
  const SlotRef* sender(const engine::relay::RelayDatagram& datagram, const engine::relay::SocketAddress& from,
                        Outcome& refusal);
  // Queues a Closed or PeerLeft (about `peer`) to a bound slot.
  void notify(RelaySlot& slot, engine::relay::RelayMessage type, uint32_t peer = 0);
  RelaySlot newSlot(const RelayRecord& record, uint32_t index, const std::string& player, int64_t nowMs) const;

  const ServerClock& clock_;
  ServerLog& log_;
  RelaySettings settings_;

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<RelayRecord>> byId_;
  std::unordered_map<std::string, RelayRecord*> byCode_;
  std::unordered_map<engine::relay::SocketAddress, SlotRef, engine::relay::SocketAddressHash> byAddress_;
  std::unordered_map<std::string, std::set<std::string>> byOwner_;
  std::vector<RelayNotice> notices_;
};

}  // namespace services
