#pragma once
// The riding scene's session: at start it reads the session mode ("Mode")
// chosen in the menu and
//   0 (also unset)  hosts online: a relay allocation for "LobbyMaxPlayers",
//                   a public lobby named "LobbyName" that advertises the
//                   join code to its members, the lobby heartbeat and the
//                   focus watchdog, then the host starts;
//   1               joins the lobby under "ID" and, through its join code,
//                   the host's relay allocation, then the client starts;
//   2               starts a local host on 127.0.0.1:27015;
//   anything else   starts nothing.
// The online modes show the loading screen while they start. A failed start
// stores a text under "error", releases what it made and loads the menu.
//
// It leaves (SessionLeave) when it is destroyed, when the app quits (waiting
// at most settings.quitLeaveTimeoutMs for the lobby request), when the host's
// heartbeat finds the relay allocation gone, and when the host stays without
// focus. The handlers it subscribes on the network manager are removed with
// it, so a manager never calls into a session that is gone.
// Its start and leave routines keep what they need in a SessionState, so a
// service call that completes after the component died is safe, and what
// it made meanwhile is given up again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/services/Lobby.h"
#include "engine/services/RelayAllocation.h"
#include "game/session/OrvaneRelaySettings.h"

namespace Ridcore {

struct SessionState;

class OrvaneRelay : public engine::NetworkBehaviour {
 public:
  explicit OrvaneRelay(engine::GameObject& owner);
  ~OrvaneRelay() override;

  // ---- Scene settings ----
  // Shown while an online session starts.
  engine::Handle<engine::GameObject> loadingScreen;
  OrvaneRelaySettings settings;

  // ---- Run-time state ----
  // The lobby this peer created (host) or joined (client).
  std::optional<engine::Lobby> lobby;
  // The host's relay allocation; the heartbeat probes its id.
  std::optional<engine::Allocation> lobbyAll;
  // The session mode read at start.
  int mode = -1;
  // The app has no focus.
  bool isInBackground = false;

  // ---- Interfaces ----
  // Host start (mode 0), asynchronous.
  void CreateRelay();
  // Client start (mode 1), asynchronous.
  void JoinRelay(std::string lobbyId);
  // Offline start (mode 2).
  void CreateServerLocal();
  // Destroys this component, which leaves the session (bound to a control).
  void DestroyThis();

  // Host: every `waitTimeSeconds` of real time, checks that the relay
  // allocation still answers and keeps the lobby alive; leaves when the
  // allocation is gone. Ends for good at a round that finds the app in the
  // background.
  engine::Routine LobbyHeartBeat(std::string lobbyID, float waitTimeSeconds);
  // Host: leaves when the app stays without focus for `focusTimeout` seconds
  // of game time after the watchdog noticed it.
  engine::Routine Checker();

 protected:
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  static engine::Routine hostStart(std::shared_ptr<SessionState> session);
  static engine::Routine clientStart(std::shared_ptr<SessionState> session);
  // A start step failed: logs `message`, stores `text` + `message` under
  // "error", releases what the start made and loads the menu.
  static void failStart(const std::shared_ptr<SessionState>& session, const char* text, const std::string& message);
  void subscribeClientEvents();
  void subscribeOfflineEvents();

  std::shared_ptr<SessionState> newSession(int sessionMode);
  void showLoadingScreen(bool shown);

  std::shared_ptr<SessionState> session_;
  // This session's handlers on the network manager.
  std::vector<engine::Subscription> handlers_;
};

}  // namespace Ridcore
