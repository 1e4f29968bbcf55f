// Load on the services server over loopback: simulated players sign in,
// host a lobby each, and then query, heartbeat and now and then re-create
// their lobby, for a fixed time. Reports requests per second and latency
// percentiles; any failed request marks the run as an error.
//
// Arguments: players, seconds, and whether the players only call the bare
// health endpoint (the yardstick for the others' latency). Each player waits
// 100 ms between requests, like a busy client, so the offered load is about
// players x 10 per second; the players arrive spread over the first 100 ms.
//
// BM_HealthUnderSlowClients: the health check's latency while 256
// connections from one address and 64 from others trickle their headers.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/services/ServerLog.h"
#include "apps/services/ServicesServer.h"
#include "tests/apps/services/RawConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kThinkTime = std::chrono::milliseconds(100);

// One per player: its thread alone writes it during the run, and the benchmark reads it after
// joining that thread, so it needs no lock.
struct PlayerStats {
  std::vector<double> latenciesMs;
  int64_t errors = 0;
  std::string firstError;
};

class SimulatedPlayer {
 public:
  SimulatedPlayer(int port, PlayerStats& stats) : client_("127.0.0.1", port), stats_(stats) {
    // With these limits a server that stops answering turns into a counted error instead of
    // holding up the benchmark's join.
    client_.set_connection_timeout(5, 0);
    client_.set_read_timeout(5, 0);
  }

  // `arrival` (0..1) spreads the players' first calls over one think time,
  // so the run measures steady play rather than 200 sign-ins in the same
  // millisecond.
  void run(Clock::time_point until, const std::atomic<bool>& go, bool bare, double arrival) {
    while (!go) std::this_thread::yield();
    // For example, player 50 of 200 has arrival 0.25 and waits 25 ms.
    std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(kThinkTime * arrival));
    if (bare) {
      // The deadline is tested before the sleep, so a last request may start up to 100 ms after
      // `until`; the benchmark therefore divides by the measured time, not the planned one.
      while (Clock::now() < until) {
        std::this_thread::sleep_for(kThinkTime);
        request("GET", "/v1/health", {});
      }
      return;
    }
    const auto signIn = request("POST", "/v1/auth/anonymous", "{}");
    // Without a token the other calls would be pointless: the player stops here, its failure
    // already counted by request().
    if (!signIn.is_object()) return;
    headers_ = {{"Authorization", "Bearer " + signIn.value("token", "")}};
    createLobby();
    const std::string query =
        R"({"count":10,"filters":[{"field":"availableSlots","op":"GT","value":"0"}],"order":[{"field":"created"}]})";
    // Ten rounds make five queries (even rounds), four heartbeats (1, 3, 5, 7) and one re-creation
    // (9), which sends its two requests with no wait between them.
    for (int round = 0; Clock::now() < until; ++round) {
      std::this_thread::sleep_for(kThinkTime);
      if (round % 2 == 0) {
        request("POST", "/v1/lobbies/query", query);
      } else if (round % 10 == 9) {
        request("DELETE", "/v1/lobbies/" + lobbyId_, {});
        createLobby();
      } else {
        request("POST", "/v1/lobbies/" + lobbyId_ + "/heartbeat", "{}");
      }
    }
  }

 private:
  void createLobby() {
    const auto lobby = request("POST", "/v1/lobbies", R"({"name":"Load","maxPlayers":8,"data":{"VERSION":{"value":"0.1.0"}}})");
    // Left empty when the creation failed, so that the id of a deleted lobby is not used again.
    lobbyId_ = lobby.is_object() ? lobby.value("id", "") : "";
  }

  // Sends one request and times the whole round trip. Returns null on failure, an empty object for
  // an empty body, and a discarded value for a body that is not JSON; callers test is_object()
  // before reading fields. Parsing without exceptions matters because one escaping a player's
  // thread would end the process.
  nlohmann::json request(const std::string& method, const std::string& path, const std::string& body) {
    const auto start = Clock::now();
    httplib::Result result = method == "DELETE" ? client_.Delete(path, headers_)
                             : method == "GET"  ? client_.Get(path, headers_)
                                                : client_.Post(path, headers_, body, "application/json");
    // Recorded before the outcome is checked, so failed requests and time-outs count in the
    // percentiles too.
    stats_.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    // A false result means no response arrived at all, so there is no status to read, just the
    // client's error.
    if (!result || result->status >= 300) {
      if (stats_.errors++ == 0) {
        stats_.firstError = method + " " + path + ": " +
                            (result ? std::to_string(result->status) + " " + result->body : httplib::to_string(result.error()));
      }
      return nullptr;
    }
    return result->body.empty() ? nlohmann::json::object() : nlohmann::json::parse(result->body, nullptr, false);
  }

  httplib::Client client_;
  httplib::Headers headers_;
  PlayerStats& stats_;
  std::string lobbyId_;
};

// `sorted` must be ascending. The rank is rounded down: for 200 values, 0.99 gives 0.99 x 199 =
// 197.01, so index 197. The empty case must return first, since size() - 1 would wrap around.
double percentile(std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

services::ServerSettings loadSettings() {
  services::ServerSettings settings;
  // Port 0 lets the system pick a free port, so clients must ask server.port() once the server has
  // started.
  settings.port = 0;
  settings.relay.port = 0;
  settings.logRequests = false;
  // Every player comes from the same address, faster than one phone would.
  settings.addressRate = {1e6, 1e6};
  settings.playerRate = {50, 100};
  settings.maxConnectionsPerAddress = 4'096;
  return settings;
}

void BM_LobbyLoad(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const auto duration = std::chrono::seconds(state.range(1));
  const bool bare = state.range(2) != 0;

  services::SystemServerClock clock;
  services::ServerLog log(services::ServerLog::Sink{}, services::ServerLog::Level::Warning);
  services::ServicesServer server(loadSettings(), clock, log);
  server.start();

  for (auto _ : state) {
    // Sized before any thread starts, because the players keep references to the elements and
    // growing the vector would invalidate them.
    std::vector<PlayerStats> stats(static_cast<size_t>(players));
    std::atomic<bool> go = false;
    const auto begin = Clock::now();
    const auto until = begin + duration;
    std::vector<std::thread> threads;
    for (int i = 0; i < players; ++i) {
      // `i` is copied because the loop goes on changing it; the rest is captured by reference and
      // outlives the threads, which are joined within this iteration.
      threads.emplace_back([&, i] { SimulatedPlayer(server.port(), stats[static_cast<size_t>(i)]).run(until, go, bare, double(i) / players); });
    }
    // Released once every thread exists, so early players do not get a head start.
    go = true;
    for (auto& thread : threads) thread.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();

    std::vector<double> latencies;
    int64_t errors = 0;
    std::string firstError;
    for (auto& s : stats) {
      latencies.insert(latencies.end(), s.latenciesMs.begin(), s.latenciesMs.end());
      errors += s.errors;
      // This is the failure of the lowest-numbered player that had one, not necessarily the
      // earliest in time.
      if (firstError.empty()) firstError = s.firstError;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["requests"] = static_cast<double>(latencies.size());
    state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
    state.counters["errors"] = static_cast<double>(errors);
    if (errors > 0) state.SkipWithError(("failed requests, the first: " + firstError).c_str());
  }
  server.stop();
}

// One iteration already lasts the given seconds. Real time is used because the benchmark's own
// thread mostly waits in join, so its CPU time would say little.
BENCHMARK(BM_LobbyLoad)
    ->ArgNames({"players", "seconds", "bare"})
    ->Args({200, 20, 0})
    ->Args({200, 20, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

void BM_HealthUnderSlowClients(benchmark::State& state) {
  using services::testing::LoopbackAddress;
  using services::testing::RawConnection;
  auto settings = loadSettings();
  // The 256 connections opened with one address are four times this limit, while the other 64 each
  // ask for a different one.
  settings.maxConnectionsPerAddress = 64;
  // Long enough that the unfinished headers do not time out while the latencies are taken.
  settings.headerTimeout = std::chrono::minutes(5);
  services::SystemServerClock clock;
  services::ServerLog log(services::ServerLog::Sink{}, services::ServerLog::Level::Error);
  services::ServicesServer server(settings, clock, log);
  server.start();
  std::vector<RawConnection> slow;
  for (int i = 0; i < 256 + 64; ++i) {
    slow.emplace_back(server.port(), LoopbackAddress(i < 256 ? 2 : 100 + i));
    // No blank line ends the headers, so the request stays incomplete and each later "a" merely
    // lengthens the X-Slow value.
    slow.back().send("GET /v1/health HTTP/1.1\r\nX-Slow: ");
  }
  std::atomic<bool> done = false;
  // Started after `slow` is complete: from here until the join this thread alone uses the
  // connections.
  std::thread trickler([&] {
    while (!done) {
      for (auto& connection : slow) connection.send("a");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  std::vector<double> latencies;
  int64_t errors = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // A new client each time, so the latency includes connecting, and the server has to accept a
    // newcomer among the slow connections.
    httplib::Client client("127.0.0.1", server.port());
    const auto result = client.Get("/v1/health");
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!result || result->status != 200) ++errors;
  }
  // The trickler must be joined before `slow` and `done`, which it uses by reference, go out of
  // scope.
  done = true;
  trickler.join();
  std::sort(latencies.begin(), latencies.end());
  state.counters["p50_ms"] = percentile(latencies, 0.50);
  state.counters["p99_ms"] = percentile(latencies, 0.99);
  state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
  state.counters["errors"] = static_cast<double>(errors);
  if (errors > 0) state.SkipWithError("the health check failed");
  server.stop();
}

// With 500 samples the 99th percentile is index 494, leaving five slower ones above it.
BENCHMARK(BM_HealthUnderSlowClients)->Iterations(500)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
