#pragma once
// The spawned objects of one session by network id, and each client's
// player object.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkObject.h"

namespace engine {

class SpawnTable {
 public:
  void add(NetworkObject& object);
  void remove(uint64_t id);
  // The live object with this id, or null.
  NetworkObject* find(uint64_t id) const;
  bool contains(uint64_t id) const { return find(id) != nullptr; }
  // Live objects in id order (spawn order).
  std::vector<NetworkObject*> all() const;
  std::vector<NetworkObject*> ownedBy(uint64_t clientId) const;
  size_t size() const { return objects_.size(); }

  void setPlayer(uint64_t clientId, NetworkObject& object);
  NetworkObject* player(uint64_t clientId) const;

 private:
  std::map<uint64_t, Handle<NetworkObject>> objects_;
  std::map<uint64_t, Handle<NetworkObject>> players_;
};

}  // namespace engine
