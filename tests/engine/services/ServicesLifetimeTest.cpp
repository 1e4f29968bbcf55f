/*
 * Runs the services client against an in-process server and checks what becomes of an awaited call
 * when its coroutine's object, the client or the World goes away before the answer. One test first
 * walks the ordinary path, a coroutine that awaits call after call and catches a refusal. The
 * others start a sign-in, destroy one party, let the answer arrive, and then look at a flag or at
 * Task::isDone. The last test swaps the rig's server for one that holds its answers back, so that
 * a lobby call runs out of time.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

#include "engine/services/LobbyServiceException.h"
#include "tests/engine/services/ServicesTestRig.h"

using namespace engine;
using engine::testing::ServicesTestRig;

namespace {

class Session : public Behaviour {
 public:
  using Behaviour::Behaviour;
};

struct Outcome {
  bool signedIn = false;
  std::string lobbyId;
  size_t listed = 0;
  std::string refusal;
  bool finished = false;
};

// What a session component does: sign in, host, look around, and handle a
// lobby failure by its kind.
Routine HostAndBrowse(Services* services, Outcome* out) {
  // Each co_await suspends the routine until that call has its answer, so these steps run strictly
  // in order over many World steps. Both pointers must outlive the routine, as it writes through
  // them after the caller has moved on.
  co_await services->Initialize();
  co_await services->authentication().SignInAnonymously();
  out->signedIn = services->authentication().IsSignedIn();
  const Lobby lobby = co_await services->lobbies().CreateLobby("Sala", 5);
  out->lobbyId = lobby.id;
  const QueryResponse page = co_await services->lobbies().QueryLobbies();
  out->listed = page.results.size();
  try {
    // Thirty-two zeros have the length of a real id but belong to no lobby, so the call is refused
    // as LobbyNotFound.
    co_await services->lobbies().JoinLobbyById(std::string(32, '0'));
  } catch (const LobbyServiceException& error) {
    out->refusal = error.reasonName();
  }
  // Set last and outside the try: an exception of another type leaves it false, and the waiting
  // test then fails on its time limit.
  out->finished = true;
}

Routine SignInThenMark(Services* services, bool* resumed) {
  co_await services->authentication().SignInAnonymously();
  *resumed = true;
}

// GoogleTest builds the fixture anew for each test, so each starts with its own server and World
// and sees no lobbies from another.
struct ServicesLifetimeTest : ::testing::Test {
  ServicesTestRig rig;
};

TEST_F(ServicesLifetimeTest, ARoutineAwaitsEachCallAndCatchesLobbyFailuresByKind) {
  ServicesTestRig::Player player(rig.world, rig.url());
  auto& session = rig.world.CreateGameObject("Session").AddComponent<Session>();
  Outcome out;
  session.StartCoroutine(HostAndBrowse(&player.services, &out));
  rig.stepUntil([&] { return out.finished; });

  EXPECT_TRUE(out.signedIn);
  EXPECT_EQ(out.lobbyId.size(), 32u);
  // The listing holds exactly the lobby the routine has just created.
  EXPECT_EQ(out.listed, 1u);
  EXPECT_EQ(out.refusal, "LobbyNotFound");
}

TEST_F(ServicesLifetimeTest, ARoutineWhoseObjectWasDestroyedIsNotResumedByTheAnswer) {
  ServicesTestRig::Player player(rig.world, rig.url());
  rig.await(player.services.Initialize());
  auto& object = rig.world.CreateGameObject("Session");
  auto& session = object.AddComponent<Session>();
  bool resumed = false;
  session.StartCoroutine(SignInThenMark(&player.services, &resumed));
  // Destroying the object ends the coroutine's owner while the sign-in is still unanswered; the
  // client itself lives on.
  rig.world.Destroy(object);
  rig.world.step(1.0 / 60);

  // The answer still arrives and completes the sign-in, but nobody is resumed.
  rig.stepUntil([&] { return player.auth().IsSignedIn(); });
  // One more step gives a wrongly kept routine a frame in which to resume before the flag is read.
  rig.world.step(1.0 / 60);
  EXPECT_FALSE(resumed);
}

TEST_F(ServicesLifetimeTest, AnswersForADestroyedClientAreDropped) {
  auto player = std::make_unique<ServicesTestRig::Player>(rig.world, rig.url());
  rig.await(player->services.Initialize());
  // The Task is held outside the player, so it can still be asked for its state once the client is
  // gone.
  Task<void> pending = player->auth().SignInAnonymously();
  player.reset();
  for (int i = 0; i < 20; ++i) rig.world.step(1.0 / 60);
  EXPECT_FALSE(pending.isDone());
}

TEST_F(ServicesLifetimeTest, AnswersArrivingAfterTheWorldIsGoneAreDropped) {
  // This test needs a World of its own, since the rig's lives until the fixture is torn down. Both
  // objects are held by pointer so that the World can go first and the client after it.
  auto world = std::make_unique<World>();
  PlayerPrefs prefs;
  auto services = std::make_unique<Services>(*world, prefs, ServicesSettings{rig.url()});
  world->step(0);
  Task<void> pending = services->Initialize();
  ASSERT_TRUE(pending.isDone());
  pending = services->authentication().SignInAnonymously();
  world.reset();
  // Let the answer come back to the closed queue, then take the client down.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // With the World gone there is nothing left to step, so the server's log is the sign that the
  // sign-in was handled.
  const auto created = [&] {
    for (const auto& line : rig.serverLines()) {
      if (line.find("\"playerCreated\"") != std::string::npos) return true;
    }
    return false;
  };
  while (!created() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  services.reset();
  EXPECT_FALSE(pending.isDone());
}

// A service that signs players in and then keeps every other call waiting
// until the test lets it go.
class StalledService {
 public:
  StalledService() {
    // httplib tries handlers in the order they were added, so this exact route must come before
    // the catch-all below, or sign-in would stall too.
    server_.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& response) {
      response.status = 201;
      response.set_content(R"({"playerId":"0123456789abcdef0123456789abcdef","token":")" + std::string(64, 'a') + "\"}",
                           "application/json");
    });
    server_.Post(".*", [this](const httplib::Request&, httplib::Response& response) {
      // Handler threads all wait on one shared future, so a single set_value releases every one of
      // them.
      release_.wait();
      response.status = 204;
    });
    // Binding here, before the thread starts, means url() has its port as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~StalledService() {
    // Order matters: waiting handlers are released first, since the server cannot finish while
    // they block. stop() has no effect on a server that is not yet running, so the loop waits for
    // that; otherwise join() could hang.
    letGo_.set_value();
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::promise<void> letGo_;
  // Initialised from letGo_, which must therefore stay declared above it.
  std::shared_future<void> release_ = letGo_.get_future().share();
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(ServicesLifetimeTest, ALobbyCallWithoutAnAnswerInTimeIsALobbyTimeout) {
  StalledService stalled;
  PlayerPrefs prefs;
  // The last setting is 200 ms here against 5 s in the rig's Player. Services is declared after
  // the stalled server, so it is destroyed first, while calls are still held.
  Services services(rig.world, prefs, ServicesSettings{stalled.url(), std::chrono::seconds(2), std::chrono::milliseconds(200)});
  rig.await(services.Initialize());
  rig.await(services.authentication().SignInAnonymously());

  const auto error = rig.failure<LobbyServiceException>(services.lobbies().SendHeartbeatPing(std::string(32, 'b')));
  EXPECT_EQ(error.reason(), ServicesErrorReason::Timeout);
}

}  // namespace
