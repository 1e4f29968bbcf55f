/*
 * Starts, drives and ends a World's network session on behalf of one registered component. A start
 * builds a driver from the chosen transport, wraps it in a session and keeps that session only if
 * it opens. frameStart and frameEnd then pass the frame on to it, and the queries read from it,
 * giving false, 0, null or an empty list when there is none. Shutdown takes the session out of use
 * at once but frees it at a frame boundary, because the session's own code may have made the call.
 */
#include "engine/net/NetworkManager.h"

#include "engine/core/World.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkSystem.h"
#include "engine/net/NetworkTransport.h"
#include "engine/net/ServerRole.h"

namespace engine {

NetworkManager::NetworkManager(GameObject& owner) : Component(owner) {}

NetworkManager::~NetworkManager() = default;

NetworkManager* NetworkManager::Singleton(World& world) {
  NetworkSystem* system = world.findSystem<NetworkSystem>();
  return system ? system->manager() : nullptr;
}

// A manager that the system does not adopt keeps registered_ false: start() then refuses, and
// OnDestroy skips the release.
void NetworkManager::Awake() {
  NetworkSystem& system = world().system<NetworkSystem>();
  if (!system.adopt(*this)) {
    world().log().error("NetworkManager on '" + name() + "': the World has a network manager already on '" +
                        system.manager()->name() + "'; this one stays inert");
    return;
  }
  registered_ = true;
  world().DontDestroyOnLoad(gameObject());
}

void NetworkManager::OnDestroy() {
  Shutdown();
  if (registered_) {
    if (NetworkSystem* system = world().findSystem<NetworkSystem>()) system->release(*this);
    registered_ = false;
  }
}

void NetworkManager::setTransport(NetworkTransport* transport) { transport_.reset(transport); }

NetworkTransport* NetworkManager::transport() const {
  if (NetworkTransport* t = transport_.get()) return t;
  if (NetworkTransport* t = GetComponent<NetworkTransport>()) return t;
  return world().FindObjectOfType<NetworkTransport>();
}

// ---------------------------------------------------------------- session

bool NetworkManager::StartHost() { return start(SessionMode::Host, "StartHost"); }
bool NetworkManager::StartServer() { return start(SessionMode::Server, "StartServer"); }
bool NetworkManager::StartClient() { return start(SessionMode::Client, "StartClient"); }

bool NetworkManager::start(SessionMode mode, const char* what) {
  Log& log = world().log();
  const std::string prefix = std::string("NetworkManager ") + what + ": ";
  if (!registered_) {
    log.error(prefix + "refused, this is not the World's network manager");
    return false;
  }
  if (session_) {
    log.warning(prefix + "refused, a session is already running");
    return false;
  }
  NetworkTransport* t = transport();
  if (!t) {
    log.error(prefix + "refused, no NetworkTransport found");
    return false;
  }
  std::unique_ptr<TransportDriver> driver = t->createDriver();
  if (!driver) {
    log.error(prefix + "refused, the transport made no driver");
    return false;
  }
  // Counters are cleared only once a driver exists, so a start refused earlier leaves the last
  // session's numbers readable.
  stats_ = NetworkStats{};
  auto session = std::make_unique<NetworkSession>(*this, mode, std::move(driver), stats_);
  std::string error;
  if (!session->open(error)) {
    log.error(prefix + "failed, " + error);
    return false;
  }
  // Stored only after open() succeeded; a failed session is destroyed on return together with its
  // driver, and session_ stays null so another start may follow.
  session_ = std::move(session);
  log.info(prefix + "started");
  return true;
}

void NetworkManager::Shutdown() {
  if (!session_) return;
  NetworkSession& session = *session_;
  const bool wasHost = session.isHost();
  const bool wasServer = session.isServer();
  const bool wasClient = session.isClient();
  // session_ is null from here on, so handlers run by close() or by the stop events see no running
  // session, a nested Shutdown returns at once, and a stop handler may start a new session. Moving
  // the unique_ptr leaves the object where it is, so the reference above stays valid.
  retired_.push_back(std::move(session_));
  session.close();
  world().log().info("NetworkManager: session ended");
  // A host gets both events with true; a dedicated server gets only OnServerStopped(false), a
  // client only OnClientStopped(false).
  if (wasClient) raise(OnClientStopped, "OnClientStopped", wasHost);
  if (wasServer) raise(OnServerStopped, "OnServerStopped", wasHost);
}

void NetworkManager::frameStart(double realDelta) {
  collectRetired();
  if (session_) session_->frameStart(realDelta);
}

void NetworkManager::frameEnd() {
  if (session_) session_->frameEnd();
  // Frees a session that was shut down during its own frameEnd, now that the call has returned.
  collectRetired();
}

void NetworkManager::collectRetired() { retired_.clear(); }

// ---------------------------------------------------------------- queries

bool NetworkManager::IsServer() const { return session_ && session_->isServer(); }
bool NetworkManager::IsHost() const { return session_ && session_->isHost(); }
bool NetworkManager::IsClient() const { return session_ && session_->isClient(); }
bool NetworkManager::IsConnectedClient() const { return session_ && session_->isClient() && session_->connected(); }
uint64_t NetworkManager::LocalClientId() const { return session_ ? session_->localClientId() : 0; }
uint32_t NetworkManager::currentTick() const { return session_ ? session_->tick() : 0; }
TransportDriver* NetworkManager::driver() const { return session_ ? &session_->driver() : nullptr; }

std::vector<uint64_t> NetworkManager::ConnectedClientsIds() const {
  std::vector<uint64_t> ids;
  if (!session_) return ids;
  if (session_->isServer()) {
    // Id 0 appears only after the host's start events; if clientIds() then holds 4 and 7, the
    // result is 0, 4, 7.
    if (session_->isHost() && session_->connected()) ids.push_back(0);
    for (uint64_t id : session_->server()->clientIds()) ids.push_back(id);
  } else if (session_->connected()) {
    ids.push_back(session_->localClientId());
  }
  return ids;
}

NetworkObject* NetworkManager::spawnedObject(uint64_t id) const {
  return session_ ? session_->objects().find(id) : nullptr;
}

std::vector<NetworkObject*> NetworkManager::spawnedObjects() const {
  return session_ ? session_->objects().all() : std::vector<NetworkObject*>{};
}

NetworkObject* NetworkManager::playerObject(uint64_t clientId) const {
  return session_ ? session_->objects().player(clientId) : nullptr;
}

// ---------------------------------------------------------------- templates

bool NetworkManager::AddNetworkTemplate(const std::string& name) {
  TemplateRegistry& registry = world().templates();
  const TemplateRegistry::Builder* builder = registry.find(name);
  if (!builder) {
    world().log().error("NetworkManager AddNetworkTemplate: no template named '" + name + "'");
    return false;
  }
  // A name added before returns here, since wrapping the builder again would only stack a second
  // layer that sets the same name.
  if (!templates_.insert(name).second) return true;
  // Objects built from it carry the name that spawns refer to.
  registry.add(name, [original = *builder, name](World& w) -> GameObject& {
    GameObject& root = original(w);
    if (NetworkObject* object = root.GetComponent<NetworkObject>()) object->setTemplateName(name);
    return root;
  });
  return true;
}

}  // namespace engine
