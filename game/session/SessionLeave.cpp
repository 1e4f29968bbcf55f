/*
 * Ends a session by giving up its lobby place, destroying the network manager's object and, where
 * asked, loading the menu. The three full leaves share the `left` flag, so the first one wins, and
 * differ in whether they wait for the lobby request and who loads the menu.
 */
#include "game/session/SessionLeave.h"

#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/services/Services.h"
#include "game/common/SceneIds.h"
#include "game/session/ServicesAccess.h"
#include "game/session/SessionState.h"

namespace Ridcore {

engine::Routine SessionLeave::Awaited(std::shared_ptr<SessionState> session) {
  if (session->left) co_return;
  // Set before the wait, so that another leave arriving while the request is pending returns at
  // once.
  session->left = true;
  if (hasLobbyRequest(*session)) {
    try {
      engine::Task<void> request = lobbyRequest(*session);
      co_await request;
    } catch (const std::exception& e) {
      session->world.log().error(e.what());
      co_return;
    }
  }
  endSession(*session, session->host);
}

void SessionLeave::Now(const std::shared_ptr<SessionState>& session) {
  if (session->left) return;
  session->left = true;
  // The returned task is dropped, so a request that fails later doesn't hold up the teardown.
  if (hasLobbyRequest(*session)) lobbyRequest(*session);
  endSession(*session, session->host);
}

void SessionLeave::Abandon(const std::shared_ptr<SessionState>& session) {
  if (session->left) return;
  session->left = true;
  if (hasLobbyRequest(*session)) lobbyRequest(*session);
  endSession(*session, false);
}

// Doesn't look at `left`, because it serves sessions that have already left and would be turned
// away by the other calls.
void SessionLeave::Release(const SessionState& session) {
  if (hasLobbyRequest(session)) lobbyRequest(session);
}

void SessionLeave::ReturnToMenu(engine::World& world) {
  const engine::Scene* scene = world.scenes().activeScene();
  if (scene && scene->buildIndex() == SceneIds::kRiding) world.scenes().LoadScene(SceneIds::kMenu);
}

bool SessionLeave::hasLobbyRequest(const SessionState& session) { return session.mode != 2 && session.inLobby; }

engine::Task<void> SessionLeave::lobbyRequest(const SessionState& session) {
  engine::Lobbies& lobbies = ServicesOf(session.world).lobbies();
  if (session.host) return lobbies.DeleteLobby(session.lobbyId);
  return lobbies.RemovePlayer(session.lobbyId, session.playerId);
}

void SessionLeave::endSession(const SessionState& session, bool toMenu) {
  // The manager may already be gone; the return to the menu still follows.
  if (engine::NetworkManager* manager = engine::NetworkManager::Singleton(session.world)) {
    session.world.Destroy(manager->gameObject());
  }
  if (toMenu) ReturnToMenu(session.world);
}

}  // namespace Ridcore
