#pragma once
// One relay allocation as the relay keeps it: the host's slot, the clients'
// slots, its secrets and its join code.

#include <cstdint>
#include <map>
#include <string>

#include "engine/relay/RelayHop.h"
#include "engine/relay/RelayKeys.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/SocketAddress.h"

namespace services {

using engine::relay::AllocationId;
using engine::relay::ConnectionData;
using engine::relay::Key;

// A place for one peer. Bound once the peer proved its slot key from
// `address`; it then receives what is sent to its index, and everything it
// sends must carry the hop trailer of that binding.
struct RelaySlot {
  uint32_t index = 0;  // the host's is 0; clients count up from 1, never reused
  std::string player;  // who holds it
  ConnectionData connection{};
  Key bindKey{};  // from the slot's own key
  bool bound = false;
  engine::relay::SocketAddress address;
  engine::relay::RelayHop hop;  // of the current binding
  uint64_t lastCounter = 0;     // of the last accepted bind
  int64_t createdMs = 0;
  int64_t lastSeenMs = 0;
};

struct RelayRecord {
  AllocationId id{};
  std::string idText;  // 32 lowercase hex digits
  std::string owner;   // the player that created it
  Key key{};  // the allocation key: the host's slot key, from which each client's is derived
  std::string joinCode;
  int maxConnections = 0;
  int64_t createdMs = 0;
  RelaySlot host;
  std::map<uint32_t, RelaySlot> clients;
  uint32_t nextIndex = 1;
};

}  // namespace services
