/*
 * Starts the riding scene's session as host, client or offline host, and keeps a hosted lobby
 * alive while it runs. Start picks the path from the stored mode; the online paths run as World
 * routines that share a SessionState and look at live() after awaited service calls before they
 * touch the component again. A failed online start goes through failStart, while a running host
 * ends through the heartbeat or the focus watchdog. Both routes hand the teardown to SessionLeave,
 * whose left flag lets it happen once per session.
 */
#include "game/session/OrvaneRelay.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransport.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/relay/RelayServerData.h"
#include "engine/services/Services.h"
#include "game/common/PrefKeys.h"
#include "game/common/Tags.h"
#include "game/session/ServicesAccess.h"
#include "game/session/SessionLeave.h"
#include "game/session/SessionState.h"

namespace Ridcore {

using engine::GameObject;
using engine::NetworkManager;
using engine::World;

namespace {

constexpr const char* kConnectionType = "dtls";
constexpr int kHostMode = 0;
constexpr int kClientMode = 1;
constexpr int kOfflineMode = 2;

// Ends in an open label because failStart appends the exception text directly: a missing join code
// is stored as this text followed by "the lobby carries no join code".
constexpr const char* kHostFailureText =
    "Não foi possivel estabelecer uma conexão com o servidor, por favor cheque sua conexão a internet. \n"
    "Error message: ";
constexpr const char* kClientFailureText =
    "Não foi possivel se conectar, Talvez o Host tenha fechado o servidor ou o servidor está cheio. \n"
    "Error message: ";
constexpr const char* kConnectionLostText =
    "Não foi possivel continuar uma conexão com o servidor, cheque se a sua conexão a internet é estavel. "
    "Se o problema persistir reinicie o jogo. \nMensagem de Erro: ";
constexpr const char* kServerStoppedText = "O Host fechou o servidor inesperadamente";
constexpr const char* kHostLeftText = "O Host fechou o servidor.";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Calling result() on a faulted task rethrows its exception, which is how the text is obtained.
// The fallback covers exceptions not derived from std::exception.
std::string FailureMessage(const engine::Task<std::string>& task) {
  try {
    task.result();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown failure";
}

// The transport of the network manager's object, or a start failure.
engine::NetworkTransport& SessionTransport(World& world) {
  NetworkManager* manager = NetworkManager::Singleton(world);
  engine::NetworkTransport* transport = manager ? manager->transport() : nullptr;
  // Thrown inside the try blocks of the start routines, so a badly set up scene takes the same
  // failStart path as a service error.
  if (!transport) throw std::runtime_error("the scene has no network manager with a transport");
  return *transport;
}

NetworkManager& SessionManager(World& world) {
  NetworkManager* manager = NetworkManager::Singleton(world);
  if (!manager) throw std::runtime_error("the scene has no network manager");
  return *manager;
}

// Finds the screen by tag through the World, so the network handlers that call it need no pointer
// to the component.
void HideTaggedLoadingScreen(World& world) {
  if (GameObject* screen = world.FindWithTag(Tags::kLoadingScreen)) screen->SetActive(false);
}

}  // namespace

OrvaneRelay::OrvaneRelay(GameObject& owner) : engine::NetworkBehaviour(owner) {}

OrvaneRelay::~OrvaneRelay() = default;

void OrvaneRelay::Start() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  // An unset mode reads as 0 and therefore hosts; a stored value outside 0 to 2 falls to the
  // default case and creates no session.
  mode = prefs.GetInt(PrefKeys::kMode, kHostMode);
  const std::string lobbyId = prefs.GetString(PrefKeys::kLobbyId, "");
  switch (mode) {
    case kHostMode:
      CreateRelay();
      break;
    case kClientMode:
      JoinRelay(lobbyId);
      break;
    case kOfflineMode:
      CreateServerLocal();
      break;
    default:
      break;
  }
}

std::shared_ptr<SessionState> OrvaneRelay::newSession(int sessionMode) {
  // Each start gets a fresh state. A routine still working on an earlier one keeps that state
  // alive through its own shared_ptr.
  session_ = std::make_shared<SessionState>(world(), *this, sessionMode);
  return session_;
}

// Runs on the World's routines with a static body, so an awaited service call can still finish,
// and its result be released, after this component is destroyed.
void OrvaneRelay::CreateRelay() { world().routines().start(hostStart(newSession(kHostMode)), nullptr); }

void OrvaneRelay::JoinRelay(std::string lobbyId) {
  std::shared_ptr<SessionState> session = newSession(kClientMode);
  // Must be set before the routine starts, since clientStart takes the lobby id from the state.
  session->lobbyId = std::move(lobbyId);
  showLoadingScreen(true);
  world().routines().start(clientStart(session), nullptr);
}

void OrvaneRelay::CreateServerLocal() {
  // Offline play has a session too, so quitting and destruction tear down the network manager the
  // same way; mode 2 makes SessionLeave skip the lobby request.
  newSession(kOfflineMode);
  World& w = world();
  GameObject* holder = w.FindWithTag(Tags::kMultiplayerObj);
  engine::NetworkTransport* transport = holder ? holder->GetComponent<engine::NetworkTransport>() : nullptr;
  NetworkManager* manager = networkManager();
  if (!transport || !manager) {
    w.log().error("OrvaneRelay: offline play needs an object tagged \"MultiplayerObj\" with a network transport "
                  "and a network manager");
    return;
  }
  // The address and the transport have to be in place before StartHost, which begins listening
  // with them.
  transport->SetConnectionData(settings.offlineAddress, settings.offlinePort);
  manager->setTransport(transport);
  manager->StartHost();
  subscribeOfflineEvents();
}

void OrvaneRelay::subscribeOfflineEvents() {
  NetworkManager* manager = NetworkManager::Singleton(world());
  if (!manager) return;
  World& w = world();
  // The handlers capture the World rather than this component, and the subscriptions stay in
  // handlers_ until OnDestroy clears them.
  handlers_.push_back(manager->OnServerStopped.subscribe([&w](bool) { SessionLeave::ReturnToMenu(w); }));
  handlers_.push_back(manager->OnClientStopped.subscribe([&w](bool) { SessionLeave::ReturnToMenu(w); }));
}

void OrvaneRelay::DestroyThis() { world().Destroy(*this); }

void OrvaneRelay::OnApplicationFocus(bool hasFocus) {
  isInBackground = !hasFocus;
  world().log().info(std::string("Focus: ") + TrueFalse(hasFocus));
}

void OrvaneRelay::OnApplicationQuit() {
  // Blocks the quitting app until the lobby request is answered or the time-out passes, 1500 ms by
  // default.
  if (session_) SessionLeave::OnQuit(session_, std::chrono::milliseconds(settings.quitLeaveTimeoutMs));
}

void OrvaneRelay::OnDestroy() {
  // Dropped before the leave below destroys the manager, so events raised during that teardown no
  // longer reach this session's handlers.
  handlers_.clear();
  // While the World itself shuts down nothing could complete any more (a
  // quitting app left in OnApplicationQuit).
  if (!session_ || world().mainThreadQueue()->closed()) return;
  // Started on the World because this component is going away. If the session has already left,
  // Awaited returns without doing anything.
  world().routines().start(SessionLeave::Awaited(session_), nullptr);
}

void OrvaneRelay::showLoadingScreen(bool shown) {
  if (GameObject* screen = loadingScreen.get()) {
    screen->SetActive(shown);
  } else {
    world().log().warning("OrvaneRelay: loadingScreen is not set");
  }
}

// ---------------------------------------------------------------- starts

engine::Routine OrvaneRelay::hostStart(std::shared_ptr<SessionState> s) {
  World& w = s->world;
  engine::Services& services = ServicesOf(w);
  engine::PlayerPrefs& prefs = engine::Prefs(w);
  // Filled by the catch and handled after the try block. The early co_return exits leave without a
  // report, since a session that is no longer live has nothing to show.
  std::optional<std::string> failure;
  try {
    // The services client is shared across scenes, so both steps are skipped when the menu has
    // already initialized it and signed in.
    if (!services.IsInitialized()) co_await services.Initialize();
    if (!services.authentication().IsSignedIn()) co_await services.authentication().SignInAnonymously();
    if (!s->live()) co_return;
    s->component->showLoadingScreen(true);

    // The same number sizes the relay allocation and the lobby; keep them equal, or the lobby
    // could admit players the relay has no room for.
    const int maxPlayers = prefs.GetInt(PrefKeys::kLobbyMaxPlayers, PrefKeys::kDefaultLobbyMaxPlayers);
    const engine::Allocation allocation = co_await services.relay().CreateAllocation(maxPlayers);
    // An allocation that no host binds ends by itself.
    if (!s->live()) co_return;
    s->component->lobbyAll = allocation;
    engine::SetRelayServerData(SessionTransport(w), allocation, kConnectionType);

    const std::string name = prefs.GetString(PrefKeys::kLobbyName, PrefKeys::kDefaultLobbyName);
    const std::string joinCode = co_await services.relay().GetJoinCode(allocation.allocationId);
    if (!s->live()) co_return;
    engine::CreateLobbyOptions options;
    options.isPrivate = false;
    // Members alone can read the join code, which is why clientStart joins the lobby before it
    // asks for the relay allocation. The version is public and readable without joining.
    options.data["START_KEY"] = engine::DataObject{engine::DataVisibility::Member, joinCode};
    options.data["VERSION"] = engine::DataObject{engine::DataVisibility::Public, engine::Application::version()};
    const engine::Lobby created = co_await services.lobbies().CreateLobby(name, maxPlayers, options);
    // Recorded before the live check: Release needs the id and inLobby to delete a lobby whose
    // creation finished after the session had ended.
    s->lobbyId = created.id;
    s->inLobby = true;
    if (!s->live()) {
      SessionLeave::Release(*s);
      co_return;
    }

    OrvaneRelay& self = *s->component;
    self.lobby = created;
    // The heartbeat ends at once without lobbyAll, so the allocation must be stored before this
    // call.
    self.StartCoroutine(self.LobbyHeartBeat(created.id, self.settings.heartbeatInterval));
    self.StartCoroutine(self.Checker());
    // The lobby already exists here, so a refused start is thrown to reach failStart, whose
    // Abandon requests its deletion.
    if (!SessionManager(w).StartHost()) throw std::runtime_error("the network manager did not start as host");
    self.showLoadingScreen(false);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) failStart(s, kHostFailureText, *failure);
}

engine::Routine OrvaneRelay::clientStart(std::shared_ptr<SessionState> s) {
  World& w = s->world;
  engine::Services& services = ServicesOf(w);
  std::optional<std::string> failure;
  // Declared outside the try blocks because the second stage reads the join code from it.
  engine::Lobby joined;
  try {
    w.log().info("joining lobby: " + s->lobbyId);
    joined = co_await services.lobbies().JoinLobbyById(s->lobbyId);
    // Set together with the player id before the live check, as a leaving client is removed from
    // the lobby by that id.
    s->inLobby = true;
    s->playerId = services.authentication().PlayerId();
    if (!s->live()) {
      SessionLeave::Release(*s);
      co_return;
    }
    s->component->lobby = joined;
    w.log().info("Joined lobby");
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // When the join itself failed, inLobby is still false and failStart sends no lobby request. A
  // failure in the second stage does send one, because the player is in the lobby by then.
  if (failure) {
    failStart(s, kClientFailureText, *failure);
    co_return;
  }

  try {
    w.log().info("joining relay server: ");
    // The key must match the one hostStart writes into the lobby data.
    const auto code = joined.data.find("START_KEY");
    if (code == joined.data.end()) throw std::runtime_error("the lobby carries no join code");
    const engine::JoinAllocation allocation = co_await services.relay().JoinAllocation(code->second.value);
    if (!s->live()) co_return;
    engine::SetRelayServerData(SessionTransport(w), allocation, kConnectionType);
    const bool started = SessionManager(w).StartClient();
    s->component->subscribeClientEvents();
    w.log().info(std::string("Joined Relay Server?: ") + TrueFalse(started));
    if (!started) throw std::runtime_error("the network manager did not start as client");
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) failStart(s, kClientFailureText, *failure);
}

void OrvaneRelay::subscribeClientEvents() {
  NetworkManager* manager = NetworkManager::Singleton(world());
  if (!manager) return;
  World& w = world();
  handlers_.push_back(manager->OnServerStopped.subscribe([&w](bool) {
    SessionLeave::ReturnToMenu(w);
    engine::Prefs(w).SetString(PrefKeys::kError, kServerStoppedText);
  }));
  handlers_.push_back(manager->OnClientStopped.subscribe([&w](bool) { SessionLeave::ReturnToMenu(w); }));
  // JoinRelay showed the loading screen; for a client it is hidden from these handlers, not at the
  // end of clientStart.
  handlers_.push_back(manager->OnClientConnectedCallback.subscribe([&w](uint64_t) { HideTaggedLoadingScreen(w); }));
  handlers_.push_back(manager->OnClientDisconnectCallback.subscribe(
      [&w](uint64_t) { engine::Prefs(w).SetString(PrefKeys::kError, kHostLeftText); }));
  handlers_.push_back(manager->OnClientStarted.subscribe([&w] { HideTaggedLoadingScreen(w); }));
}

void OrvaneRelay::failStart(const std::shared_ptr<SessionState>& s, const char* text, const std::string& message) {
  World& w = s->world;
  w.log().error(message);
  // A session that already left has nobody to tell; what it made before
  // leaving was released by the leave.
  if (!s->live()) return;
  engine::Prefs(w).SetString(PrefKeys::kError, text + message);
  // Marks the session as left before the menu loads, so a later OnDestroy finds nothing more to
  // do.
  SessionLeave::Abandon(s);
  SessionLeave::ReturnToMenu(w);
}

// ---------------------------------------------------------------- keep-alive

engine::Routine OrvaneRelay::LobbyHeartBeat(std::string lobbyID, float waitTimeSeconds) {
  World& w = world();
  engine::Services& services = ServicesOf(w);
  while (true) {
    // Focus is looked at once per round. With a 13 s wait, losing focus 5 s in and regaining it at
    // 12 s goes unnoticed, while being unfocused at the next round ends the heartbeat.
    if (isInBackground || !lobbyAll) co_return;
    // Serves purely as a probe; the returned code is not used. Any fault, whatever its cause,
    // counts as a lost connection and ends the session.
    const engine::Task<std::string> probe = services.relay().GetJoinCode(lobbyAll->allocationId);
    // Built before the co_await: g++ 12 mishandles aggregate temporaries there.
    engine::WaitUntil answered{[probe] { return probe.isDone(); }};
    co_await answered;
    if (probe.isFaulted()) {
      const std::string message = FailureMessage(probe);
      w.log().info(message);
      engine::Prefs(w).SetString(PrefKeys::kError, kConnectionLostText + message);
      w.log().info("Leaving");
      if (session_) SessionLeave::Now(session_);
      co_return;
    }
    w.log().info("Here");
    // The outcome is not examined, so a failed ping does not stop the loop. The wait starts after
    // the probe's answer, making a round slightly longer than waitTimeSeconds.
    services.lobbies().SendHeartbeatPing(lobbyID);
    co_await engine::WaitForSecondsRealtime{waitTimeSeconds};
  }
}

engine::Routine OrvaneRelay::Checker() {
  co_await engine::WaitForSeconds{settings.focusTimeout};
  while (true) {
    if (isInBackground) {
      world().log().info("Waiting for 10 seconds;");
      // With the default 10 s, a loss noticed at second 12 leads to leaving at about second 22 if
      // the app is unfocused then. The flag is read at both ends of the wait, not in between.
      co_await engine::WaitForSeconds{settings.focusTimeout};
      if (isInBackground) {
        world().log().info("Leaving");
        // The loop itself does not stop here; repeated calls return at once because the session is
        // marked as left.
        if (session_) SessionLeave::Now(session_);
      }
    }
    co_await engine::WaitForSeconds{settings.focusCheckInterval};
  }
}

}  // namespace Ridcore
