/*
 * Runs one network session frame by frame. open() starts the driver and creates either a server or
 * a client role; a host gets the server role alone, which is why the code branches on server_
 * rather than on isClient(). frameStart raises pending start events, hands polled packets to the
 * role, runs the deferred steps, then ticks and interpolates; frameEnd lets the role and the
 * driver send. Handlers may close the session in the middle of this, so closed_ is checked again
 * after calls that can run them.
 */
#include "engine/net/NetworkSession.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/net/ClientRole.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/ObjectSync.h"
#include "engine/net/ServerRole.h"

namespace engine {

NetworkSession::NetworkSession(NetworkManager& manager, SessionMode mode, std::unique_ptr<TransportDriver> driver,
                               NetworkStats& stats)
    : manager_(manager),
      mode_(mode),
      driver_(std::move(driver)),
      stats_(stats),
      clock_(manager.config.tickRate, manager.config.maxTicksPerFrame) {}

NetworkSession::~NetworkSession() = default;

World& NetworkSession::world() const { return manager_.world(); }
Log& NetworkSession::log() const { return manager_.world().log(); }
const NetworkConfig& NetworkSession::config() const { return manager_.config; }

bool NetworkSession::open(std::string& error) {
  const bool opened = isServer() ? driver_->startServer(error) : driver_->startClient(error);
  if (!opened) return false;
  if (isServer()) {
    server_ = std::make_unique<ServerRole>(*this);
  } else {
    client_ = std::make_unique<ClientRole>(*this);
  }
  return true;
}

void NetworkSession::close() {
  // Set first, so that handlers run by the removals below can defer nothing more.
  closed_ = true;
  deferred_.clear();
  driver_->close();
  for (NetworkObject* object : objects_.all()) remove(*object, true);
  dirty_.clear();
  transforms_.clear();
}

void NetworkSession::defer(std::function<void()> step) {
  if (!closed_) deferred_.push_back(std::move(step));
}

void NetworkSession::runDeferred() {
  // Steps may defer more; they run in this pass too.
  for (size_t i = 0; i < deferred_.size() && !closed_; ++i) {
    // Moved out before the call, because a step may grow deferred_, which can relocate its
    // elements, or close the session, which clears the list; either would destroy the function
    // while it runs.
    auto step = std::move(deferred_[i]);
    step();
  }
  if (!closed_) deferred_.clear();
}

void NetworkSession::lostServer() {
  if (std::exchange(lost_, true)) return;
  if (connected_) {
    log().info("NetworkManager: the connection to the server ended");
    raiseLater(&NetworkManager::OnClientDisconnectCallback, "OnClientDisconnectCallback", localClientId_);
  } else {
    log().warning("NetworkManager: could not connect to the server");
  }
  // Queued behind the disconnect event, whose handler thus still sees the running session; if that
  // handler shuts down itself, closed_ drops this step.
  defer([this] { manager_.Shutdown(); });
}

// ---------------------------------------------------------------- frame

void NetworkSession::frameStart(double realDelta) {
  // Start events run to the end before the first poll, so their handlers have finished before a
  // packet is handled; if one closes the session, the poll is skipped.
  if (startEventsDue_) {
    startEventsDue_ = false;
    raiseStartEvents();
    runDeferred();
  }
  std::vector<TransportEvent> events;
  if (!closed_) driver_->poll(events);
  for (TransportEvent& event : events) {
    if (closed_) return;
    if (event.type == TransportEvent::Type::Data) {
      ++stats().packetsReceived;
      stats().bytesReceived += event.data.size();
    }
    if (server_) {
      server_->handle(event);
    } else {
      client_->handle(event);
    }
  }
  if (server_ && !closed_) server_->checkPeers();
  runDeferred();
  const int due = closed_ ? 0 : clock_.advance(realDelta);
  ticked_ = ticked_ || due > 0;
  for (int i = 0; i < due && !closed_; ++i) {
    // Counted before the event: with tick_ at 7 and two ticks due, the handlers read 8 and then 9
    // from currentTick().
    ++tick_;
    manager_.raise(manager_.OnTick, "OnTick");
  }
  if (closed_) return;
  for (const Handle<NetworkTransform>& handle : transforms_) {
    if (NetworkTransform* t = handle.get()) t->interpolate(realDelta);
  }
}

void NetworkSession::frameEnd() {
  const bool ticked = std::exchange(ticked_, false);
  if (server_) {
    server_->flush(ticked);
  } else {
    client_->flush(ticked);
  }
  driver_->flush();
}

void NetworkSession::raiseStartEvents() {
  if (isServer()) raiseLater(&NetworkManager::OnServerStarted, "OnServerStarted");
  if (isClient()) raiseLater(&NetworkManager::OnClientStarted, "OnClientStarted");
  if (isHost()) {
    // Deferred as a whole, so the player spawns after both start events have been raised. A spawn
    // handler may shut the session down, hence the check; connected_ is set before the callback is
    // queued, so its handler already finds the host connected.
    defer([this] {
      spawnPlayerObject(0);
      if (closed_) return;
      connected_ = true;
      raiseLater(&NetworkManager::OnClientConnectedCallback, "OnClientConnectedCallback", uint64_t{0});
    });
  }
}

// ---------------------------------------------------------------- objects

void NetworkSession::adopt(NetworkObject& object, uint64_t id, uint64_t owner, bool player, bool destroyWithScene) {
  object.beginSpawn(manager_, id, owner, player, destroyWithScene);
  objects_.add(object);
  if (player) objects_.setPlayer(owner, object);
  if (!destroyWithScene) world().DontDestroyOnLoad(object.gameObject());
  object.firstTransform = UINT32_MAX;
  const auto& behaviours = object.behaviours();
  // The index counts every behaviour, not just transforms: for a script followed by two
  // NetworkTransforms, firstTransform becomes 1 and both transforms are listed.
  for (uint32_t i = 0; i < behaviours.size(); ++i) {
    auto* t = dynamic_cast<NetworkTransform*>(behaviours[i].get());
    if (!t) continue;
    transforms_.emplace_back(t);
    if (object.firstTransform == UINT32_MAX) object.firstTransform = i;
  }
}

void NetworkSession::announce(NetworkObject& object) {
  Handle<NetworkObject> guard(object);
  for (const Handle<NetworkBehaviour>& b : object.behaviours()) {
    if (auto* t = dynamic_cast<NetworkTransform*>(b.get())) t->startSync(tickInterval());
  }
  // A copy, since a handler may destroy the object and with it the original list. The loop above
  // has started the transforms before the first handler runs.
  const auto behaviours = object.behaviours();
  for (const Handle<NetworkBehaviour>& handle : behaviours) {
    NetworkBehaviour* b = handle.get();
    if (!b) continue;
    world().invokeGuarded(*b, "OnNetworkSpawn", [&] { b->OnNetworkSpawn(); });
    if (!guard.alive() || !object.IsSpawned()) return;
  }
}

void NetworkSession::remove(NetworkObject& object, bool destroy) {
  if (!object.IsSpawned()) return;
  Handle<NetworkObject> guard(object);
  const auto behaviours = object.behaviours();
  for (const Handle<NetworkBehaviour>& handle : behaviours) {
    if (NetworkBehaviour* b = handle.get()) world().invokeGuarded(*b, "OnNetworkDespawn", [&] { b->OnNetworkDespawn(); });
  }
  if (!guard.alive()) return;
  objects_.remove(object.NetworkObjectId());
  unlistTransforms(object);
  // Ended before Destroy, so that objectDestroyed() finds the object unspawned and does not remove
  // it twice.
  object.endSpawn();
  if (destroy) world().Destroy(object.gameObject());
}

void NetworkSession::unlistTransforms(const NetworkObject& object) {
  std::erase_if(transforms_, [&](const Handle<NetworkTransform>& h) {
    const NetworkTransform* t = h.get();
    return !t || t->networkObject() == &object;
  });
}

void NetworkSession::markDirty(NetworkObject& object) {
  // One entry per object however many values change; takeDirty() clears the flag, so a change made
  // while the taken list is being sent queues the object again.
  if (object.queuedForSync) return;
  object.queuedForSync = true;
  dirty_.emplace_back(object);
}

std::vector<Handle<NetworkObject>> NetworkSession::takeDirty() {
  std::vector<Handle<NetworkObject>> taken;
  taken.swap(dirty_);
  for (const Handle<NetworkObject>& h : taken) {
    if (NetworkObject* o = h.get()) o->queuedForSync = false;
  }
  return taken;
}

bool NetworkSession::spawn(NetworkObject& object, uint64_t owner, bool player, bool destroyWithScene) {
  const std::string where = "NetworkObject on '" + object.name() + "': ";
  if (object.IsSpawned()) {
    log().warning(where + "already spawned");
    return false;
  }
  if (!manager_.IsNetworkTemplate(object.templateName())) {
    log().error(where + "cannot spawn an object that was not built from a network template");
    return false;
  }
  // Both halves matter: outside a build scope, an object that is not awake still passes.
  if (!object.isAwake() && world().building()) {
    log().error(where + "spawn it once it is awake, after the build scope that makes it");
    return false;
  }
  // The id is used up only after the checks pass, so refused spawns leave no gaps; the first
  // object gets 1. The server role learns of the object before OnNetworkSpawn runs, so a handler
  // that despawns it reports an id the role has already been given.
  adopt(object, nextObjectId_++, owner, player, destroyWithScene);
  server_->spawned(object);
  announce(object);
  return true;
}

void NetworkSession::despawn(NetworkObject& object, bool destroy) {
  if (!object.IsSpawned()) {
    log().warning("NetworkObject on '" + object.name() + "': Despawn of an object that is not spawned");
    return;
  }
  // Read first, because remove() ends the spawn state and its handlers may destroy the object.
  const uint64_t id = object.NetworkObjectId();
  remove(object, destroy);
  if (server_) server_->despawned(id);
}

void NetworkSession::spawnPlayerObject(uint64_t clientId) {
  const std::string& name = config().playerTemplate;
  if (name.empty()) return;
  if (!manager_.IsNetworkTemplate(name)) {
    log().error("Network: player template '" + name + "' is not a network template");
    return;
  }
  GameObject* root = world().Instantiate(name, Vec3(0, 0, 0), math::kIdentity);
  if (!root) return;
  NetworkObject* object = root->GetComponent<NetworkObject>();
  if (!object) {
    log().error("Network: player template '" + name + "' has no NetworkObject on its root");
    world().Destroy(*root);
    return;
  }
  spawn(*object, clientId, true, false);
}

void NetworkSession::objectDestroyed(NetworkObject& object) {
  if (!object.IsSpawned()) return;
  const uint64_t id = object.NetworkObjectId();
  // The World is already destroying the object, so remove() must not ask for that again. After an
  // ordinary despawn IsSpawned() is false and this is not reached.
  remove(object, false);
  if (server_) server_->despawned(id);
}

NetworkObject* NetworkSession::instantiate(const wire::Spawn& message) {
  if (!manager_.IsNetworkTemplate(message.templateName)) {
    log().error("Network: spawn of unknown network template '" + message.templateName + "' ignored");
    return nullptr;
  }
  NetworkObject* object = nullptr;
  {
    // Id, owner and values are in place before the new components awake.
    World::BuildScope scope(world());
    GameObject* root = world().Instantiate(message.templateName, message.position, message.rotation);
    if (!root) return nullptr;
    object = root->GetComponent<NetworkObject>();
    if (!object) {
      log().error("Network: template '" + message.templateName + "' has no NetworkObject on its root");
      world().Destroy(*root);
      return nullptr;
    }
    adopt(*object, message.objectId, message.ownerId, message.playerObject, message.destroyWithScene);
    ObjectSync::applySnapshot(*object, message.values, log());
  }
  // Past the end of the scope, so the components are awake when OnNetworkSpawn runs. A handler may
  // destroy the object, in which case the guard gives null, just as a failed build does.
  Handle<NetworkObject> guard(object);
  announce(*object);
  return guard.get();
}

}  // namespace engine
