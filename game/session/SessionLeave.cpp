/*
 * Ends a session by giving up its lobby place and destroying the network manager's object, with
 * variants for waiting, immediate, quitting and failed-start leaves. Those four share the left
 * flag, so whichever comes first does the work and later ones return at once. Release sends just
 * the lobby request and ignores the flag, for starts that complete after the session ended.
 */
#include "game/session/SessionLeave.h"

#include <thread>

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
  // Set before the await, so another leave arriving while the request is pending does not send a
  // second one.
  session->left = true;
  if (hasLobbyRequest(*session)) {
    try {
      engine::Task<void> request = lobbyRequest(*session);
      co_await request;
    } catch (const std::exception& e) {
      session->world.log().error(e.what());
      // After a failed request the session is kept if the riding scene is staying; if that scene
      // is inactive or a load is pending, the manager is still destroyed.
      if (!ridingSceneStays(session->world)) endSession(*session, false);
      co_return;
    }
  }
  endSession(*session, true);
}

void SessionLeave::Now(const std::shared_ptr<SessionState>& session) {
  if (session->left) return;
  session->left = true;
  if (hasLobbyRequest(*session)) lobbyRequest(*session);
  endSession(*session, true);
}

void SessionLeave::OnQuit(const std::shared_ptr<SessionState>& session, std::chrono::milliseconds bound) {
  if (session->left) return;
  session->left = true;
  engine::World& world = session->world;
  if (hasLobbyRequest(*session)) {
    const engine::Task<void> request = lobbyRequest(*session);
    // The answer comes through the main-thread queue, which no frame drains any more.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Without draining here the request could never be seen as done. It polls every 2 ms, and a
    // bound of zero skips the loop.
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
      world.mainThreadQueue()->drain(world.log());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!request.isDone()) {
      world.log().warning("Saindo sem resposta do serviço de salas; a sala expira sozinha.");
    } else if (request.isFaulted()) {
      try {
        request.result();
      } catch (const std::exception& e) {
        world.log().error(e.what());
      }
    }
  }
  endSession(*session, false);
}

void SessionLeave::Abandon(const std::shared_ptr<SessionState>& session) {
  if (session->left) return;
  session->left = true;
  if (hasLobbyRequest(*session)) lobbyRequest(*session);
  endSession(*session, false);
}

void SessionLeave::Release(const SessionState& session) {
  if (hasLobbyRequest(session)) lobbyRequest(session);
}

void SessionLeave::ReturnToMenu(engine::World& world) {
  const engine::Scene* scene = world.scenes().activeScene();
  // Outside the riding scene this does nothing, so a late network event cannot reload the menu.
  if (scene && scene->buildIndex() == SceneIds::kRiding) world.scenes().LoadScene(SceneIds::kMenu);
}

bool SessionLeave::ridingSceneStays(engine::World& world) {
  const engine::Scene* scene = world.scenes().activeScene();
  return scene && scene->buildIndex() == SceneIds::kRiding && !world.scenes().hasPendingLoad();
}

bool SessionLeave::hasLobbyRequest(const SessionState& session) { return session.mode != 2 && session.inLobby; }

engine::Task<void> SessionLeave::lobbyRequest(const SessionState& session) {
  engine::Lobbies& lobbies = ServicesOf(session.world).lobbies();
  // A host deletes the whole lobby; a client removes just itself.
  if (session.host) return lobbies.DeleteLobby(session.lobbyId);
  return lobbies.RemovePlayer(session.lobbyId, session.playerId);
}

void SessionLeave::endSession(const SessionState& session, bool toMenu) {
  if (engine::NetworkManager* manager = engine::NetworkManager::Singleton(session.world)) {
    session.world.Destroy(manager->gameObject());
  }
  if (toMenu) ReturnToMenu(session.world);
}

}  // namespace Ridcore
