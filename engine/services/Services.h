#pragma once
// The game-services client of one World: initialisation, anonymous sign-in,
// lobbies and the relay, talking HTTP/JSON to the services server.
//
//   Services services(world, prefs, {ResolveServicesUrl(args, getenv(kServicesUrlEnvironmentVariable))});
//   co_await services.Initialize();
//   co_await services.authentication().SignInAnonymously();
//   Lobby lobby = co_await services.lobbies().CreateLobby("Sala", 5);
//
// Calls return Tasks: awaited from a routine (the failure rethrows there) or
// followed with then(). The network work runs on a worker thread of this
// object; results come back through the World's main-thread queue, at the
// start of a frame. A result that arrives after this object or its World is
// gone is dropped, and a routine that died meanwhile is never resumed.
// Main thread only.

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Task.h"
#include "engine/services/Authentication.h"
#include "engine/services/Lobbies.h"
#include "engine/services/Relay.h"
#include "engine/services/ServicesSettings.h"

namespace engine {

class PlayerPrefs;
class World;
struct ServicesContext;

class Services {
 public:
  // `prefs` keeps the player's credentials; it must outlive this object.
  Services(World& world, PlayerPrefs& prefs, ServicesSettings settings = {});
  Services(std::shared_ptr<MainThreadQueue> queue, Log& log, PlayerPrefs& prefs, ServicesSettings settings = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Checks the settings and gets ready to call the services; completes at
  // once. Calling it again does nothing. Fails with
  // ServicesInitializationException (InvalidConfiguration) for a bad address.
  Task<void> Initialize();
  bool IsInitialized() const;

  Authentication& authentication() { return *authentication_; }
  Lobbies& lobbies() { return *lobbies_; }
  Relay& relay() { return *relay_; }
  const ServicesSettings& settings() const;

 private:
  std::unique_ptr<ServicesContext> context_;
  std::unique_ptr<Authentication> authentication_;
  std::unique_ptr<Lobbies> lobbies_;
  std::unique_ptr<Relay> relay_;
};

}  // namespace engine
