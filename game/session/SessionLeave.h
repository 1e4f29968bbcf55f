#pragma once
// Leaving a session of the riding scene. The sequence: unless offline, the
// host deletes its lobby or the client removes itself from its lobby; then
// the network manager's object is destroyed (which ends the session) and the
// player goes back to the menu. It runs at most once per session, whichever
// caller comes first.
//
// Awaited (the session component was destroyed): the rest waits for the
// lobby request. When the request fails it is logged and, while the riding
// scene stays, the rest is skipped; once the scene is being left the session
// ends anyway (without a menu load), so no manager of an old session outlives
// its scene. Now (the heartbeat or the focus watchdog gave up): the request is
// sent without waiting and the rest follows at once. OnQuit (the app quits):
// the request is sent and waited for, at most `bound` of real time, then the
// session ends; quitting never hangs on the services.

#include <chrono>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace engine {
class World;
}

namespace Ridcore {

struct SessionState;

class SessionLeave {
 public:
  static engine::Routine Awaited(std::shared_ptr<SessionState> session);
  static void Now(const std::shared_ptr<SessionState>& session);
  static void OnQuit(const std::shared_ptr<SessionState>& session, std::chrono::milliseconds bound);
  // A start that failed: releases the lobby membership (without waiting) and
  // ends the session, without going back to the menu.
  static void Abandon(const std::shared_ptr<SessionState>& session);
  // Something a session made after it had already left (a lobby created or
  // joined late): gives it up again, without waiting.
  static void Release(const SessionState& session);

  // Loads the menu, unless the riding scene has already been left (a scene
  // load in progress or done): a leave that runs while the scene unloads
  // must not load the menu a second time or pull the player out of where
  // they went.
  static void ReturnToMenu(engine::World& world);

 private:
  // Whether leaving has a lobby request to make.
  static bool hasLobbyRequest(const SessionState& session);
  // Deletes the host's lobby or removes the client from its lobby.
  static engine::Task<void> lobbyRequest(const SessionState& session);
  // Destroys the network manager's object, then goes back to the menu when asked.
  static void endSession(const SessionState& session, bool toMenu);
  // The riding scene is active and no other scene is on its way.
  static bool ridingSceneStays(engine::World& world);
};

}  // namespace Ridcore
