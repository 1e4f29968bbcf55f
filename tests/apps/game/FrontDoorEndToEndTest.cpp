// The game executable run as players would: headless, from the loading
// scene through consent and the menu to a ride, driven by scripts; offline,
// and online with one process hosting and another joining through the game
// services (with their relay) run by the test.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/services/ServicesTestRig.h"

extern char** environ;

namespace Ridcore {
namespace {

namespace fs = std::filesystem;

// What a finished run left behind; an exit code of -1 stands for a game that did not start or did
// not exit by itself.
struct GameRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's environment with `changes` applied: "NAME=value" sets a
// variable, "NAME" alone removes it.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool changed = false;
    for (const std::string& c : changes) changed = changed || nameOf(c) == nameOf(entry);
    if (!changed) env.push_back(entry);
  }
  for (const std::string& c : changes)
    if (c.find('=') != std::string::npos) env.push_back(c);
  return env;
}

// One run of the game (or of another program), its output in files under `dir`.
class GameProcess {
 public:
  GameProcess(const fs::path& dir, const std::string& name, std::vector<std::string> args,
              const std::vector<std::string>& environment = {}, const std::string& program = RIDCORE_EXECUTABLE)
      : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment(environment);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits until the game has written `text` to its standard output; false
  // when it ended or `limit` passed first.
  bool waitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ReadFile(out_).find(text) != std::string::npos) return true;
      if (pid_ <= 0 || waitpid(pid_, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void signal(int number) {
    if (pid_ > 0) kill(pid_, number);
  }

  // Waits for the game to end (killing it after `limit`) and gives what it wrote.
  GameRun finish(std::chrono::seconds limit) {
    GameRun run;
    if (pid_ <= 0) {
      ADD_FAILURE() << "cannot start the program";
      return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        ADD_FAILURE() << "the game did not finish in time";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out_);
    run.err = ReadFile(err_);
    return run;
  }

 private:
  fs::path out_, err_;
  pid_t pid_ = 0;
};

// Named after the test and this process, so suites run side by side on one
// machine never share (or wipe) each other's files.
fs::path FreshDirectory(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path WriteScript(const fs::path& dir, const std::string& name, const std::string& text) {
  const fs::path path = dir / (name + ".drive");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the game opens it.
  std::ofstream(path) << text;
  return path;
}

// Through the consent popup to the menu.
constexpr const char* kToTheMenu =
    "0 wait shown Canvas/GDPR_Popup\n"
    "0 tap Canvas/GDPR_Popup/Aceitar\n"
    "0 wait scene 1\n";

// The highest speed in the telemetry lines ("t=... speed=12.3 ...").
double TopSpeed(const std::string& telemetry) {
  double top = 0;
  std::istringstream lines(telemetry);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("#", 0) == 0) continue;  // the header
    const size_t at = line.find("speed=");
    if (at != std::string::npos) top = std::max(top, std::stod(line.substr(at + 6)));
  }
  return top;
}

// The environment of a game whose display no server answers on (empty when
// something listens there after all). The window library's failed start
// leaves its message-bus client's buffers behind, which is not the game's
// leak, so the child's leak report is off.
std::vector<std::string> UnreachableDisplay() {
  const int number = 4000 + getpid() % 1000;
  if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) return {};
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {"DISPLAY=:" + std::to_string(number), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
          "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0"};
}

// With a display that cannot be opened the game says so and runs headless
// (it does not render to an off-screen surface nobody sees).
TEST(GameProcessTest, AnUnreachableDisplayIsLoggedAndTheGameRunsHeadless) {
  const std::vector<std::string> environment = UnreachableDisplay();
  if (environment.empty()) GTEST_SKIP() << "every candidate display is taken";
  const fs::path dir = FreshDirectory("ridcore-no-display");
  GameProcess game(dir, "game", {"--prefs", ":memory:", "--scene", "BikeTest", "--frames", "30"}, environment);
  const GameRun run = game.finish(std::chrono::seconds(60));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Cannot open the window on this display, running headless"), std::string::npos) << run.err;
}

struct SignalCase {
  const char* name;
  int signal;
  bool unreachableDisplay;  // else --headless
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class GameSignalTest : public ::testing::TestWithParam<SignalCase> {};

// SIGINT and SIGTERM end a running game through its own quit (exit code 0,
// the preferences saved, a host's lobby deleted), with or without a window.
TEST_P(GameSignalTest, TheSignalEndsTheGameThroughItsQuit) {
  const SignalCase c = GetParam();
  std::vector<std::string> environment;
  std::vector<std::string> args{"--prefs", ":memory:", "--exit-after", "600"};
  if (c.unreachableDisplay) {
    environment = UnreachableDisplay();
    if (environment.empty()) GTEST_SKIP() << "every candidate display is taken";
  } else {
    args.push_back("--headless");
  }
  const fs::path dir = FreshDirectory(std::string("ridcore-signal-") + c.name);
  args.insert(args.end(), {"--scene", "BikeTest", "--drive", WriteScript(dir, "ride", "0 press throttle\n").string()});
  GameProcess game(dir, "game", args, environment);
  ASSERT_TRUE(game.waitForOutput("t=1.00", std::chrono::seconds(60))) << "the ride never got going";
  game.signal(c.signal);
  const GameRun run = game.finish(std::chrono::seconds(30));
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, GameSignalTest,
                         ::testing::Values(SignalCase{"SigintHeadless", SIGINT, false},
                                           SignalCase{"SigtermHeadless", SIGTERM, false},
                                           SignalCase{"SigtermWithoutItsDisplay", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlayScriptCase {
  const char* name;
  std::vector<std::string> environment;  // "PORT" stands for a port a foreign server listens on
  int exitCode;
  const char* says;
};

void PrintTo(const PlayScriptCase& c, std::ostream* os) { *os << c.name; }

class PlayScriptTest : public ::testing::TestWithParam<PlayScriptCase> {};

// scripts/play takes the services' ports from the environment and refuses,
// before building anything, a port that is not one or that something other
// than the game's services holds.
TEST_P(PlayScriptTest, ItChecksTheServicesPortsBeforeItBuilds) {
  const PlayScriptCase c = GetParam();
  // A foreign server: it accepts connections and never answers.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 8), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));

  const fs::path dir = FreshDirectory(std::string("ridcore-play-") + c.name);
  std::vector<std::string> environment{"BUILD_DIR=" + (dir / "build").string(), "RIDCORE_SERVICES_URL"};
  for (std::string entry : c.environment) {
    if (const size_t at = entry.find("PORT", entry.find('=')); at != std::string::npos) entry.replace(at, 4, port);
    environment.push_back(entry);
  }
  GameProcess play(dir, "play", {}, environment, std::string(RIDCORE_SOURCE_DIR) + "/scripts/play");
  const GameRun run = play.finish(std::chrono::seconds(60));
  close(listener);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "build")) << "nothing was built";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayScriptTest,
    ::testing::Values(PlayScriptCase{"ServicesPortNotANumber", {"RIDCORE_SERVICES_PORT=http"}, 2, "is not a port"},
                      PlayScriptCase{"RelayPortOutOfRange", {"RIDCORE_RELAY_PORT=70000"}, 2, "is not a port"},
                      PlayScriptCase{"ServicesPortHeldByAnotherServer",
                                     {"RIDCORE_SERVICES_PORT=PORT"},
                                     1,
                                     "is taken by something that is not the game's services"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrontDoorEndToEnd, FromTheLoadingSceneThroughConsentAndTheMenuToAnOfflineRideOnTheChosenBike) {
  const fs::path dir = FreshDirectory("ridcore-front-door");
  // The menu steps all carry time 0, so their order and the waits pace them rather than the clock.
  // The script moves to the second bike, unlocks and selects it, saves a name, and then holds the
  // throttle from 4 to 8.
  const fs::path script = WriteScript(dir, "offline",
                                      std::string(kToTheMenu) +
                                          "0 tap Canvas/Garagem/Proximo\n"
                                          "0 tap Canvas/Garagem/Bloqueado/Desbloquear\n"
                                          "0 tap Canvas/Garagem/Selecionar\n"
                                          "0 type Canvas/Garagem/Nome Piloto Zé\n"
                                          "0 tap Canvas/Garagem/SalvarNome\n"
                                          "0 tap Canvas/Garagem/Jogar\n"
                                          "0 wait scene 2\n"
                                          "4 press throttle\n"
                                          "8 release throttle\n"
                                          "9 end\n");
  const fs::path prefsFile = dir / "prefs.db";
  // The services URL names a local port on which this test starts no server, so the offline ride
  // has to work without them.
  GameProcess game(dir, "offline",
                   {"--headless", "--fast", "--prefs", prefsFile.string(), "--drive", script.string(), "--services-url",
                    "http://127.0.0.1:1"});
  const GameRun run = game.finish(std::chrono::seconds(120));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Checked apart from the exit code, so a script line reported in the log fails the test even if
  // the game ended with 0.
  EXPECT_EQ(run.err.find("drive script line"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Unlocked!"), std::string::npos);
  EXPECT_GT(TopSpeed(run.out), 5) << "the bike rode off: " << run.out;

  // Opened after the game has ended, so these are the values it left on disk. Each integer default
  // differs from the expected value, so a key that was not written cannot pass.
  engine::PlayerPrefs prefs(prefsFile.string());
  EXPECT_EQ(prefs.GetInt("npa", -1), 0);
  EXPECT_EQ(prefs.GetInt("bikeUnlocked1", 0), 1);
  EXPECT_EQ(prefs.GetInt("IdBike", -1), 1);
  EXPECT_EQ(prefs.GetInt("Mode", -1), 2);
  EXPECT_EQ(prefs.GetString("playername"), "Piloto Zé");
}

TEST(FrontDoorEndToEnd, ARiderHostsALobbyInOneProcessAndAnotherJoinsItFromASecondOneAndEachSeesTheOther) {
  engine::testing::ServicesTestRig services;
  const fs::path dir = FreshDirectory("ridcore-online");
  // Each rider's script ends once it has seen the other's bike (its name
  // plate); the host's only after the joining rider has left again.
  const fs::path hostScript = WriteScript(dir, "host",
                                          std::string(kToTheMenu) +
                                              "0 tap Canvas/Garagem/Online\n"
                                              "0 type Canvas/Online/NomeSala SalaE2E\n"
                                              "0 tap Canvas/Online/Hospedar\n"
                                              "0 wait scene 2\n"
                                              "0 wait shown PlacaDeNome\n"
                                              "0 wait gone PlacaDeNome\n"
                                              "0 end\n");
  const fs::path joinScript = WriteScript(dir, "join",
                                          std::string(kToTheMenu) +
                                              "0 tap Canvas/Garagem/Online\n"
                                              "0 tap Canvas/Online/Recarregar\n"
                                              "0 wait shown Canvas/Online/Salas/Content/LinhaSala\n"
                                              "0 tap Canvas/Online/Salas/Content/LinhaSala\n"
                                              "0 wait scene 2\n"
                                              "0 wait shown PlacaDeNome\n"
                                              // Stays a while, so the host sees this rider's plate too.
                                              "8 end\n");
  auto args = [&](const std::string& name, const fs::path& script) {
    return std::vector<std::string>{"--headless", "--prefs", (dir / (name + ".db")).string(), "--drive",
                                    script.string(), "--services-url", services.url()};
  };
  GameProcess host(dir, "host", args("host", hostScript));

  // The joining rider starts once the lobby is listed.
  auto watcher = services.signedInPlayer();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool listed = false;
  while (!listed && std::chrono::steady_clock::now() < deadline) {
    const engine::QueryResponse page = services.await(watcher->lobbies().QueryLobbies());
    listed = !page.results.empty() && page.results.front().name == "SalaE2E";
    if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(listed) << "the host's lobby never appeared";
  GameProcess guest(dir, "join", args("join", joinScript));

  const GameRun joined = guest.finish(std::chrono::seconds(90));
  const GameRun hosted = host.finish(std::chrono::seconds(60));
  ASSERT_EQ(joined.exitCode, 0) << joined.err;
  ASSERT_EQ(hosted.exitCode, 0) << hosted.err;
  for (const GameRun* run : {&hosted, &joined}) {
    EXPECT_EQ(run->err.find("drive script line"), std::string::npos) << run->err;
  }
  EXPECT_NE(hosted.err.find("client 1 connected"), std::string::npos) << hosted.err;
  EXPECT_NE(joined.err.find("connected as client 1"), std::string::npos) << joined.err;
  engine::PlayerPrefs guestPrefs((dir / "join.db").string());
  EXPECT_EQ(guestPrefs.GetInt("Mode", -1), 1);
  engine::PlayerPrefs hostPrefs((dir / "host.db").string());
  EXPECT_EQ(hostPrefs.GetInt("Mode", -1), 0);
  EXPECT_EQ(hostPrefs.GetString("LobbyName"), "SalaE2E");
  EXPECT_TRUE(services.await(watcher->lobbies().QueryLobbies()).results.empty())
      << "the host deleted its lobby as its game quit";
}

}  // namespace
}  // namespace Ridcore
