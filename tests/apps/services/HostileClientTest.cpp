// Clients that try to exhaust the services server's memory or threads: huge
// bodies in any transfer encoding, connections that trickle or sit idle, many
// connections from one address. Each is refused or cut off, and the players
// beside them are served as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "apps/services/auth/MemoryAuthStore.h"
#include "apps/services/lobby/MemoryLobbyStore.h"
#include "tests/apps/services/RawConnection.h"
#include "tests/apps/services/ServerTestRig.h"

using services::testing::LoopbackAddress;
using services::testing::RawConnection;
using services::testing::RequestText;
using services::testing::ServerTestRig;
using services::testing::TestSettings;

namespace {

using namespace std::chrono_literals;

// Builds a chunked body of `count` chunks, each made of `size` spaces with its length in hex in
// front, and leaves out the closing zero-length chunk. So chunks(17, 1024) repeats "400", 1024
// spaces and a line end 17 times, which is 17408 bytes of payload with no end marked. A server
// that waited for the end before judging the size would never answer.
std::string chunks(int count, int size) {
  std::string body;
  char header[16];
  std::snprintf(header, sizeof header, "%x\r\n", size);
  for (int i = 0; i < count; ++i) body += header + std::string(static_cast<std::size_t>(size), ' ') + "\r\n";
  return body;
}

TEST(HostileClientTest, BodiesOverTheLimitAreRefusedInEveryEncodingBeforeTheyAreRead) {
  auto players = std::make_unique<services::MemoryAuthStore>();
  // The reference is taken before ownership moves into the rig; the store itself stays where it
  // is, so the test can still count players while the server uses it.
  services::MemoryAuthStore& store = *players;
  ServerTestRig rig(TestSettings(), {std::make_unique<services::MemoryLobbyStore>(), std::move(players)});
  const auto player = rig.signIn();
  const std::string head = "POST /v1/auth/anonymous HTTP/1.1\r\nHost: localhost\r\n";
  const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n";

  // An empty `reason` marks a request that must succeed, which skips the checks of the error body
  // and of the closing; `newPlayers` is how many accounts the request may add.
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string reason;
    std::size_t newPlayers;
  };
  // Chunk sizes are hexadecimal: 11e1a300 is 300000000, the same length as the declared one. The
  // last case is the control: a complete small chunked body must still create its player, so
  // chunked encoding as such is not what gets refused.
  const Case cases[] = {
      // Only the header is sent: an answer proves the body was never waited for.
      {"declared length of 300 MB", head + "Content-Length: 300000000\r\n\r\n", 413, "PayloadTooLarge", 0},
      {"one chunk of 300 MB", head + chunked + "11e1a300\r\n", 413, "PayloadTooLarge", 0},
      {"small chunks adding up past the limit", head + chunked + chunks(17, 1024), 413, "PayloadTooLarge", 0},
      {"a chunk size past 64 bits", head + chunked + "fffffffffffffffffff\r\n", 400, "MalformedRequest", 0},
      {"chunked within the limit", head + chunked + "2\r\n{}\r\n0\r\n\r\n", 201, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted anew for every case, so the player signed in above and those added by earlier cases
    // don't disturb the comparison.
    const std::size_t before = store.playerCount();
    RawConnection connection(rig.server.port());
    ASSERT_TRUE(connection.send(c.request));
    const auto response = connection.readResponse();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
    if (!c.reason.empty()) {
      EXPECT_EQ(nlohmann::json::parse(response->body)["error"]["reason"], c.reason);
      // The rest of a refused body may still be on its way, and on a kept connection it would be
      // taken for the next request, so the server has to close.
      EXPECT_TRUE(connection.closedByServer(10s)) << "nothing more is read from it";
    }
    EXPECT_EQ(store.playerCount(), before + c.newPlayers);
    EXPECT_EQ(rig.send("GET", "/v1/health").status, 200);
  }
  EXPECT_EQ(rig.send("GET", "/v1/lobbies/joined", {}, player.token).status, 200) << "players signed in stay so";
}

TEST(HostileClientTest, DeadlinesEndTricklingSlowAndIdleConnections) {
  auto settings = TestSettings();
  // Short deadlines let the test wait for them to run out in real time.
  settings.headerTimeout = 300ms;
  settings.bodyTimeout = 300ms;
  ServerTestRig rig(settings);

  struct Case {
    const char* what;
    std::string opening;
    // Sent again and again while the connection lasts.
    std::string trickle;
  };
  const Case cases[] = {
      {"a header that never ends", "GET /v1/health HTTP/1.1\r\nX-Slow: ", "a"},
      {"a body that never ends", "POST /v1/lobbies HTTP/1.1\r\nContent-Length: 9000\r\n\r\n{", " "},
      {"a chunked body that never ends", "POST /v1/lobbies HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
       "1\r\n \r\n"},
      {"silence after connecting", "", ""},
      {"silence after a request (keep-alive)", RequestText("GET", "/v1/health"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection connection(rig.server.port());
    ASSERT_TRUE(connection.send(c.opening));
    // Up to 400 rounds of 50 ms give the server about 20 s to act on deadlines of 300 ms. The
    // trickled bytes come more often than the deadline, so a timer restarted by each byte would
    // never fire and the case would fail.
    bool closed = false;
    // Far longer than the deadlines; the connection must not outlive it.
    for (int round = 0; round < 400 && !closed; ++round) {
      // The result is ignored, as a send may fail once the server has closed; the next line
      // decides. An empty trickle sends nothing, which keeps the connection silent.
      connection.send(c.trickle);
      // Also serves as the pause between rounds, and skips any bytes the server sent, such as the
      // answer in the keep-alive case.
      closed = connection.closedByServer(50ms);
    }
    EXPECT_TRUE(closed);
  }
  EXPECT_EQ(rig.send("GET", "/v1/health").status, 200);
}

// One player's calls over its own keep-alive connection from its own address.
bool playOnce(int port, int number) {
  RawConnection connection(port, LoopbackAddress(number));
  // Sends one request and waits for its answer on the shared connection; none if either fails. The
  // wait is long because 200 players compete for two server threads.
  const auto call = [&](std::string_view method, const std::string& path, std::string_view body,
                        const std::string& token) -> std::optional<RawConnection::Response> {
    if (!connection.send(RequestText(method, path, body, token))) return std::nullopt;
    return connection.readResponse(60s);
  };
  const auto signIn = call("POST", "/v1/auth/anonymous", "{}", {});
  // Later calls need the token and then the lobby's id, so a failure here ends the run at once.
  if (!signIn || signIn->status != 201) return false;
  const std::string token = nlohmann::json::parse(signIn->body).value("token", "");
  const auto lobby = call("POST", "/v1/lobbies", R"({"name":"Sala","maxPlayers":4})", token);
  if (!lobby || lobby->status != 201) return false;
  const std::string id = nlohmann::json::parse(lobby->body).value("id", "");
  const auto query = call("POST", "/v1/lobbies/query", "{}", token);
  const auto heartbeat = call("POST", "/v1/lobbies/" + id + "/heartbeat", "{}", token);
  const auto joined = call("GET", "/v1/lobbies/joined", {}, token);
  // The joined list must hold exactly the lobby just made; another player's lobby in it would
  // count as a failure too.
  return query && query->status == 200 && heartbeat && heartbeat->status == 204 && joined &&
         joined->status == 200 && nlohmann::json::parse(joined->body)["lobbyIds"] == nlohmann::json::array({id});
}

TEST(HostileClientTest, SlowConnectionsHoldNoThreadAndOneAddressGetsOnlyItsShare) {
  auto settings = TestSettings();
  // Two threads against hundreds of slow connections: if a connection occupied a thread while it
  // waited, the players below would never be served.
  settings.threads = 2;
  settings.maxConnectionsPerAddress = 64;
  // The slow clients outlast the test; the deadlines have their own test.
  settings.headerTimeout = 120s;
  settings.bodyTimeout = 120s;
  ServerTestRig rig(settings);
  const int port = rig.server.port();

  // 256 trickling headers from one address, and from 64 others a slow body,
  // a trickling header or an idle keep-alive connection.
  std::vector<RawConnection> crowd;
  std::vector<RawConnection> others;
  // All from 127.0.0.2. Send results are ignored, because connections beyond the share of 64 may
  // already be closed.
  for (int i = 0; i < 256; ++i) {
    crowd.emplace_back(port, LoopbackAddress(2));
    crowd.back().send("POST /v1/auth/anonymous HTTP/1.1\r\nX-Slow: ");
  }
  for (int i = 0; i < 64; ++i) {
    others.emplace_back(port, LoopbackAddress(100 + i));
    RawConnection& other = others.back();
    switch (i % 3) {
      case 0: other.send("POST /v1/lobbies HTTP/1.1\r\nContent-Length: 900\r\n\r\n{"); break;
      case 1: other.send("GET /v1/health HTTP/1.1\r\nX-Slow: "); break;
      default:
        other.send(RequestText("GET", "/v1/health"));
        // Reading the answer first makes sure the request is finished and the connection really
        // idles in keep-alive.
        ASSERT_TRUE(other.readResponse());
    }
  }
  std::atomic<bool> done = false;
  // Keeps the slow clients sending while the players run. Until it is joined this thread alone
  // uses `crowd` and `others`, since a RawConnection has no locking.
  std::thread trickler([&] {
    while (!done) {
      for (auto& connection : crowd) connection.send("a");
      // Steps of three pick the slow bodies (0, 3, 6 and so on), matching case 0 of the switch
      // above.
      for (std::size_t i = 0; i < others.size(); i += 3) others[i].send(" ");
      std::this_thread::sleep_for(100ms);
    }
  });

  EXPECT_EQ(rig.send("GET", "/v1/health").status, 200);
  std::atomic<int> failed = 0;
  std::vector<std::thread> players;
  for (int i = 0; i < 200; ++i) {
    players.emplace_back([&, i] {
      if (!playOnce(port, 1000 + i)) ++failed;
    });
  }
  for (auto& thread : players) thread.join();
  EXPECT_EQ(failed, 0) << "of 200 players";
  EXPECT_EQ(rig.send("GET", "/v1/health").status, 200);
  done = true;
  // Joined before the counting below, which reads from the same connections.
  trickler.join();

  // A wait of 0 ms only looks at what has already arrived: 256 connections less the 64 allowed
  // leaves 192 closed.
  const auto closed = std::count_if(crowd.begin(), crowd.end(), [](RawConnection& c) { return c.closedByServer(0ms); });
  EXPECT_EQ(closed, 256 - 64) << "the address's connections beyond its share are closed at once";
  const auto othersClosed =
      std::count_if(others.begin(), others.end(), [](RawConnection& c) { return c.closedByServer(0ms); });
  EXPECT_EQ(othersClosed, 0);
}

}  // namespace
