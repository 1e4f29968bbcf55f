#pragma once
// The session of one World: a component on its own object, which survives
// scene loads. One per World; NetworkManager::Singleton(world) finds it.
//
// Roles: StartHost (server plus the local client, id 0), StartServer,
// StartClient. Each returns whether the start was accepted (a bad state, no
// transport, or a socket that cannot be opened is logged and returns false).
// Shutdown ends the session; destroying the manager's object shuts it down.
//
// Event timing. Nothing is raised inside a Start call: the start events come
// at the beginning of the next frame (network receive). The events that
// arriving packets cause are raised once the frame's packets are handled, in
// the order they arose. Every event runs on the main thread.
//   Host   next frame: OnServerStarted, OnClientStarted, the host's player
//          object is spawned, OnClientConnectedCallback(0). When a remote
//          client has introduced itself: its player object is spawned, then
//          OnClientConnectedCallback(id). When it leaves or is lost (or is
//          disconnected for invalid traffic): OnClientDisconnectCallback(id),
//          then its objects are despawned.
//   Server as the host without the local client: OnServerStarted only.
//   Client next frame: OnClientStarted. OnClientConnectedCallback(own id)
//          once the server's welcome and the objects that exist already
//          (its own player object included) have arrived. When the server
//          is lost or closes: OnClientDisconnectCallback(own id) (only if it
//          had connected), then the shutdown below. A pure client never
//          raises OnServerStarted/OnServerStopped.
//   Shutdown (any peer, synchronous): the transport is closed (peers are
//          told), every network-spawned object on this peer is despawned and
//          destroyed (at the end of the frame), then OnClientStopped(wasHost)
//          on a host or client and OnServerStopped(wasHost) on a host or server.
//   OnTick at each network tick (config.tickRate per second of real time),
//          at the start of the frame after receiving; values written there
//          leave at the end of that frame.
//
// Network templates are names registered in world.templates() and then
// with AddNetworkTemplate on every peer; spawns refer to them by name.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/net/NetworkConfig.h"

namespace engine {

class NetworkObject;
class NetworkSession;
class NetworkTransport;
class TransportDriver;
enum class SessionMode : uint8_t;

class NetworkManager : public Component {
 public:
  explicit NetworkManager(GameObject& owner);
  ~NetworkManager() override;

  // The World's network manager (the first one created), or null.
  static NetworkManager* Singleton(World& world);

  NetworkConfig config;

  // The transport used by the next start: the one set here, else the one on
  // this object, else the first one in the World.
  void setTransport(NetworkTransport* transport);
  NetworkTransport* transport() const;

  bool StartHost();
  bool StartServer();
  bool StartClient();
  void Shutdown();

  bool IsServer() const;
  bool IsHost() const;
  bool IsClient() const;
  // A session is running (started and not shut down).
  bool IsListening() const { return session_ != nullptr; }
  // A client (or the host) that has completed its connection.
  bool IsConnectedClient() const;
  // The local client's id: 0 on a host or server, the id the server gave on
  // a client (0 until then).
  uint64_t LocalClientId() const;
  // Server: the host's client (0) and every admitted remote client. Client:
  // its own id once connected.
  std::vector<uint64_t> ConnectedClientsIds() const;
  uint32_t currentTick() const;

  Event<> OnServerStarted;
  Event<bool> OnServerStopped;  // wasHost
  Event<> OnClientStarted;
  Event<bool> OnClientStopped;  // wasHost
  Event<uint64_t> OnClientConnectedCallback;
  Event<uint64_t> OnClientDisconnectCallback;
  Event<> OnTick;

  // Marks a template of world.templates() as spawnable over the network;
  // false (logged) when no such template exists. Objects built from it
  // afterwards carry the name on their NetworkObject.
  bool AddNetworkTemplate(const std::string& name);
  bool IsNetworkTemplate(const std::string& name) const { return templates_.count(name) != 0; }

  NetworkObject* spawnedObject(uint64_t id) const;
  std::vector<NetworkObject*> spawnedObjects() const;
  NetworkObject* playerObject(uint64_t clientId) const;

  // Traffic of the current (or last) session.
  const NetworkStats& stats() const { return stats_; }
  // The running session's socket layer, or null.
  TransportDriver* driver() const;

  // ---- Used by the framework ----
  NetworkSession* session() const { return session_.get(); }
  void frameStart(double realDelta);
  void frameEnd();
  // Raises an event guarded against this component.
  template <class E, class... A>
  void raise(E& event, const char* name, A... args) {
    world().invokeGuarded(*this, name, [&] { event(args...); });
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool start(SessionMode mode, const char* what);
  void collectRetired();

  std::unique_ptr<NetworkSession> session_;
  std::vector<std::unique_ptr<NetworkSession>> retired_;  // shut down while their code may still run
  Handle<NetworkTransport> transport_;
  std::set<std::string> templates_;
  NetworkStats stats_;
  bool registered_ = false;
};

}  // namespace engine
