#pragma once
// One running session of a network manager: the socket driver, the role
// (server side for a server or host, client side for a client), the spawned
// objects, the tick counter and the lists the roles work through each frame.
// The manager's events that packets cause are queued while the packets are
// handled and raised after them, in order (see defer()). Other handlers that
// run meanwhile (spawn, value and call handlers) may still shut the session
// down; the loops over events and messages stop once it is closed().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkConfig.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/SpawnTable.h"
#include "engine/net/TickClock.h"
#include "engine/net/TransportDriver.h"
#include "engine/net/wire/Wire.h"

namespace engine {

class ClientRole;
class Log;
class NetworkObject;
class NetworkTransform;
class ServerRole;
class World;

enum class SessionMode : uint8_t { Server, Host, Client };

class NetworkSession {
 public:
  // Counts its traffic into `stats`.
  NetworkSession(NetworkManager& manager, SessionMode mode, std::unique_ptr<TransportDriver> driver,
                 NetworkStats& stats);
  ~NetworkSession();
  NetworkSession(const NetworkSession&) = delete;
  NetworkSession& operator=(const NetworkSession&) = delete;

  // Opens the driver; false with the reason in `error`.
  bool open(std::string& error);
  // Closes the driver (peers are told) and despawns and destroys every
  // spawned object on this peer.
  void close();
  // Shut down (close() ran): nothing more is handled or raised.
  bool closed() const { return closed_; }
  // Runs `step` after the events being handled, in the order deferred; the
  // rest is dropped once a step closes the session.
  void defer(std::function<void()> step);
  // Raises one of the manager's events once the events being handled are done.
  template <class E, class... A>
  void raiseLater(E NetworkManager::*event, const char* name, A... args);
  // Client: the server was lost or left; its disconnect event and the
  // shutdown follow the events being handled.
  void lostServer();

  SessionMode mode() const { return mode_; }
  bool isServer() const { return mode_ != SessionMode::Client; }
  bool isHost() const { return mode_ == SessionMode::Host; }
  bool isClient() const { return mode_ != SessionMode::Server; }
  uint64_t localClientId() const { return localClientId_; }
  void setLocalClientId(uint64_t id) { localClientId_ = id; }
  // The local client has completed its connection (a host after its start events).
  bool connected() const { return connected_; }
  void setConnected() { connected_ = true; }
  uint32_t tick() const { return tick_; }
  double tickInterval() const { return clock_.interval(); }

  NetworkManager& manager() const { return manager_; }
  World& world() const;
  Log& log() const;
  const NetworkConfig& config() const;
  TransportDriver& driver() const { return *driver_; }
  NetworkStats& stats() const { return stats_; }
  ServerRole* server() const { return server_.get(); }
  ClientRole* client() const { return client_.get(); }
  SpawnTable& objects() { return objects_; }
  const SpawnTable& objects() const { return objects_; }

  // ---- Frame ----
  // Receives, raises pending start events and ticks, shows remote poses.
  void frameStart(double realDelta);
  // Sends what the frame produced.
  void frameEnd();

  // ---- Objects on every peer ----
  // Gives the object its network state and lists it (components not yet notified).
  void adopt(NetworkObject& object, uint64_t id, uint64_t owner, bool player, bool destroyWithScene);
  // Starts transform sync and runs OnNetworkSpawn, once the object is awake.
  void announce(NetworkObject& object);
  // Runs OnNetworkDespawn, unlists the object and destroys it if asked.
  void remove(NetworkObject& object, bool destroy);
  // A replicated value of the object changed: send it at the next tick.
  void markDirty(NetworkObject& object);
  // The objects with values waiting to be sent (the list is taken).
  std::vector<Handle<NetworkObject>> takeDirty();
  const std::vector<Handle<NetworkTransform>>& transforms() const { return transforms_; }

  // ---- Server side ----
  bool spawn(NetworkObject& object, uint64_t owner, bool player, bool destroyWithScene);
  void despawn(NetworkObject& object, bool destroy);
  // Instantiates the player template for a client and spawns it as its player object.
  void spawnPlayerObject(uint64_t clientId);

  // ---- Both ----
  // A spawned object is being destroyed by the World.
  void objectDestroyed(NetworkObject& object);
  // Client: builds the object a spawn message describes; null (logged) when it cannot.
  NetworkObject* instantiate(const wire::Spawn& message);

 private:
  void raiseStartEvents();
  void runDeferred();
  void unlistTransforms(const NetworkObject& object);

  NetworkManager& manager_;
  SessionMode mode_;
  std::unique_ptr<TransportDriver> driver_;
  NetworkStats& stats_;
  std::unique_ptr<ServerRole> server_;
  std::unique_ptr<ClientRole> client_;
  SpawnTable objects_;
  TickClock clock_;
  uint32_t tick_ = 0;
  uint64_t localClientId_ = 0;
  uint64_t nextObjectId_ = 1;
  bool connected_ = false;
  bool startEventsDue_ = true;
  bool ticked_ = false;
  bool closed_ = false;
  bool lost_ = false;
  std::vector<std::function<void()>> deferred_;
  std::vector<Handle<NetworkObject>> dirty_;
  std::vector<Handle<NetworkTransform>> transforms_;
};

template <class E, class... A>
void NetworkSession::raiseLater(E NetworkManager::*event, const char* name, A... args) {
  defer([this, event, name, args...] { manager_.raise(manager_.*event, name, args...); });
}

}  // namespace engine
