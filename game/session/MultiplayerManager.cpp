/*
 * Lists lobbies with free slots page by page and starts a ride as host or guest. Start leaves the
 * lobbies joined earlier, Refresh clears the list and queries the first page, and Continue adds
 * further pages through the stored continuation token. query_ numbers the refreshes so that an
 * answer to an older one is dropped, and refreshing_ admits one further page load at a time. Host
 * and Join pass their choice to the riding scene through the player prefs, written before the
 * scene is loaded.
 */
#include "game/session/MultiplayerManager.h"

#include <charconv>
#include <exception>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/session/ServerPanelManager.h"
#include "game/session/ServicesAccess.h"
#include "game/session/ShortNumber.h"

namespace Ridcore {

namespace {

constexpr size_t kMinNameUnits = 2;
constexpr size_t kMaxNameUnits = 12;
constexpr int kPageSize = 10;

// Waits (checking once per frame) until the task is done.
template <class T>
engine::WaitUntil Finished(const engine::Task<T>& task) {
  // The task is captured by value, so the condition does not depend on the caller's reference.
  return engine::WaitUntil{[task] { return task.isDone(); }};
}

}  // namespace

bool MultiplayerManager::AcceptsLobbyName(std::string_view name) {
  // Counts UTF-16 units, not bytes: an accented letter such as é is two bytes in UTF-8 but one
  // unit, and a character outside the basic plane is two units.
  const size_t length = engine::Utf8::utf16Length(name);
  if (length < kMinNameUnits || length > kMaxNameUnits) return false;
  for (const char16_t unit : engine::Utf8::utf16Units(name)) {
    const unsigned low = unit & 0xFFu;
    if (low == 0x0B) return true;
    if (low < 0x30 || low > 0x7A) return false;
  }
  return true;
}

std::optional<int> MultiplayerManager::ParsePlayerAmount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing characters: "4x" stops at the x and gives nullopt, as does a
  // number too large for int. Blank text has already returned 0.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void MultiplayerManager::Start() { StartCoroutine(LeaveJoinedLobbies()); }

void MultiplayerManager::OnDisable() {
  // Routines stop with the object; a page load that stopped must not keep paging off.
  StopAllCoroutines();
  refreshing_ = false;
}

engine::Routine MultiplayerManager::LeaveJoinedLobbies() {
  engine::World& w = world();
  engine::Services& services = ServicesOf(w);
  engine::Authentication& auth = services.authentication();
  co_await engine::WaitUntil{[&auth] { return auth.IsSignedIn(); }};

  const auto joined = services.lobbies().GetJoinedLobbies();
  co_await Finished(joined);
  try {
    for (const std::string& lobbyId : joined.result()) {
      const auto removal = services.lobbies().RemovePlayer(lobbyId, auth.PlayerId());
      co_await Finished(removal);
      // Called for its exception: a failed removal ends the loop here, and the lobbies after it
      // are not tried.
      removal.result();
    }
  } catch (const std::exception& e) {
    w.log().error(std::string("Leaving old lobbies failed: ") + e.what());
  }
}

void MultiplayerManager::Refresh() {
  // Before the sign-in nothing changes; even the old rows stay.
  if (!ServicesOf(world()).authentication().IsSignedIn()) return;
  if (engine::GameObject* content = ContentParent.get()) {
    for (engine::Transform* row : content->transform().children()) world().Destroy(row->gameObject());
  }
  // The old list is gone: nothing to page through until this query answers.
  lobbies_.reset();
  response_ = {};

  engine::QueryLobbiesOptions options;
  options.count = kPageSize;
  options.sampleResults = false;
  options.filters.push_back({engine::QueryFilter::Field::AvailableSlots, engine::QueryFilter::Op::GT, "0"});
  options.order.push_back({true, engine::QueryOrder::Field::Created});
  // Kept so that later pages repeat the same filters and order with only the token changed.
  queryOptions_ = options;
  // The new number outdates every load still running, since each holds the number it was started
  // with.
  StartCoroutine(QueryFirstPage(++query_));
}

engine::Routine MultiplayerManager::QueryFirstPage(uint64_t query) {
  const engine::QueryLobbiesOptions options = queryOptions_;
  const auto task = ServicesOf(world()).lobbies().QueryLobbies(options);
  co_await Finished(task);
  if (query == query_) ShowPage(task, "Lobby query failed: ");  // else a later Refresh replaced it
}

void MultiplayerManager::Continue(float v) {
  // A first page that failed or came back empty also stops paging here until the next Refresh.
  if (v > 0.1f || refreshing_ || !lobbies_ || lobbies_->empty()) return;
  // Without a continuation token the list is complete until the next Refresh.
  if (!response_.continuationToken) return;
  world().log().info(ShortNumber(v));
  refreshing_ = true;
  StartCoroutine(LoadSalas(query_));
}

engine::Routine MultiplayerManager::LoadSalas(uint64_t query) {
  engine::World& w = world();
  co_await engine::WaitForSecondsRealtime{pageDelay};
  // A Refresh during the delay has reset response_, so this load must not go on with its token.
  // Clearing the flag lets the new list be paged.
  if (query != query_) {
    refreshing_ = false;
    co_return;
  }
  queryOptions_.continuationToken = response_.continuationToken;
  w.log().info(queryOptions_.continuationToken.value_or(""));
  const engine::QueryLobbiesOptions options = queryOptions_;
  const auto task = ServicesOf(w).lobbies().QueryLobbies(options);
  w.log().info("Completing");
  co_await Finished(task);
  w.log().info("Complete");
  // Cleared before the answer is looked at, so a stale or failed page does not keep paging off.
  refreshing_ = false;
  if (query == query_) ShowPage(task, "Lobby page failed: ");
}

void MultiplayerManager::ShowPage(const engine::Task<engine::QueryResponse>& task, const char* failure) {
  try {
    response_ = task.result();
  } catch (const std::exception& e) {
    world().log().error(failure + std::string(e.what()));
    // response_ and lobbies_ keep their former values, so after a failed later page Continue can
    // ask again with the same token.
    return;
  }
  // Holds the latest page only; the rows of earlier pages stay under the content and new ones are
  // added to them.
  lobbies_ = response_.results;
  AddRows(*lobbies_);
}

void MultiplayerManager::AddRows(const std::vector<engine::Lobby>& page) {
  engine::GameObject* content = ContentParent.get();
  if (!content) {
    world().log().warning("MultiplayerManager: ContentParent is missing; lobby rows not shown");
    return;
  }
  for (const engine::Lobby& lobby : page) {
    engine::GameObject* row = world().Instantiate(ServerPanelPrefab, &content->transform());
    // Every row uses the same template, so one failure ends the loop.
    if (!row) return;
    if (auto* panel = row->GetComponent<ServerPanelManager>()) {
      panel->lobby = lobby;
    } else {
      world().log().warning("MultiplayerManager: row template " + ServerPanelPrefab + " has no ServerPanelManager");
    }
  }
}

void MultiplayerManager::ShowWarning() { warning->SetActive(true); }

void MultiplayerManager::Host() {
  const std::string name = ServerName->text();
  if (!AcceptsLobbyName(name)) {
    ShowWarning();
    return;
  }
  const std::optional<int> players = ParsePlayerAmount(PlayerAmount->text());
  if (!players) {
    ShowWarning();
    return;
  }
  // Both inputs are checked before the first write, so a refused one leaves the stored settings as
  // they were.
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  prefs.SetInt(PrefKeys::kMode, 0);
  prefs.SetString(PrefKeys::kLobbyName, name);
  prefs.SetInt(PrefKeys::kLobbyMaxPlayers, *players);
  world().scenes().LoadScene(SceneIds::kRiding);
}

void MultiplayerManager::Join(const std::string& lobbyId) {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  // Host stores 0 under this key and Join stores 1. The lobby name and player count of an earlier
  // Host call are left in place.
  prefs.SetInt(PrefKeys::kMode, 1);
  world().log().info("LobbyCode: " + lobbyId);
  prefs.SetString(PrefKeys::kLobbyId, lobbyId);
  world().scenes().LoadScene(SceneIds::kRiding);
}

}  // namespace Ridcore
