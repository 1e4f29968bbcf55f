#pragma once
// Between spawned objects and messages: the spawn message of an object, its
// dirty values for one tick, and lookups of the value an entry names.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class Log;
class NetworkObject;
class NetworkTransform;
class NetworkVariableBase;

namespace ObjectSync {

// The spawn message of an object: its placement and current values (values
// only its owner may read are included when `forOwner`).
wire::Spawn spawnMessage(const NetworkObject& object, bool forOwner);

// Sets the values a spawn carried, without handlers; logs entries that do
// not match the object.
void applySnapshot(NetworkObject& object, const std::vector<wire::ValueEntry>& values, Log& log);

// The values of one object that leave at this tick, per delivery
// (indexed by Delivery).
struct DirtyValues {
  std::array<std::vector<wire::ValueEntry>, 2> all;        // every changed value (client -> server)
  std::array<std::vector<wire::ValueEntry>, 2> forOthers;  // values everyone reads
  std::array<std::vector<wire::ValueEntry>, 2> forOwner;   // values the server writes
  bool pending = false;  // some value still owes its settling copy next tick
};
// Collects the changed values and advances their sync state.
void collectDirty(NetworkObject& object, DirtyValues& out);

enum class Lookup : uint8_t { Found, Gone, Invalid };
// The value at (behaviour, variable): Gone when that component was
// destroyed on this peer, Invalid when the object never had it.
Lookup findVariable(const NetworkObject& object, uint32_t behaviour, uint32_t variable, NetworkVariableBase*& out);
// The NetworkTransform at `behaviour` (unset: the object's first one):
// Invalid when that component is not one.
Lookup findTransform(const NetworkObject& object, std::optional<uint32_t> behaviour, NetworkTransform*& out);

}  // namespace ObjectSync
}  // namespace engine
