/*
 * Keeps two maps of handles, so a lookup resolves the handle anew and yields null once the object
 * is gone. Dead entries stay in objects_ until erased by id; all() and ownedBy() skip them, so
 * size() can exceed what all() returns.
 */
#include "engine/net/SpawnTable.h"

namespace engine {

void SpawnTable::add(NetworkObject& object) { objects_[object.NetworkObjectId()] = Handle<NetworkObject>(object); }

void SpawnTable::remove(uint64_t id) {
  objects_.erase(id);
  // Player entries are keyed by client id, so they are searched by value; entries whose object
  // already died go too, whichever id is being removed.
  std::erase_if(players_, [id](const auto& entry) {
    const NetworkObject* p = entry.second.get();
    return !p || p->NetworkObjectId() == id;
  });
}

NetworkObject* SpawnTable::find(uint64_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

std::vector<NetworkObject*> SpawnTable::all() const {
  std::vector<NetworkObject*> out;
  out.reserve(objects_.size());
  for (const auto& [id, handle] : objects_) {
    if (NetworkObject* o = handle.get()) out.push_back(o);
  }
  return out;
}

std::vector<NetworkObject*> SpawnTable::ownedBy(uint64_t clientId) const {
  std::vector<NetworkObject*> out;
  for (const auto& [id, handle] : objects_) {
    NetworkObject* o = handle.get();
    if (o && o->OwnerClientId() == clientId) out.push_back(o);
  }
  return out;
}

void SpawnTable::setPlayer(uint64_t clientId, NetworkObject& object) { players_[clientId] = Handle<NetworkObject>(object); }

NetworkObject* SpawnTable::player(uint64_t clientId) const {
  auto it = players_.find(clientId);
  return it == players_.end() ? nullptr : it->second.get();
}

}  // namespace engine
