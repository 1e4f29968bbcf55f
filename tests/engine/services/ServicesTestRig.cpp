/*
 * Runs client and server together for a test: the constructor starts the server with the log sink
 * attached, and the destructor stops it. Client tasks advance only while stepUntil steps the
 * World, so signedInPlayer awaits initialisation before it starts the sign-in. Server log lines
 * collect behind a mutex, and serverLines hands out a copy.
 */
#include "tests/engine/services/ServicesTestRig.h"

namespace engine::testing {

services::ServerSettings TestServerSettings() {
  services::ServerSettings settings;
  settings.port = 0;
  settings.relay.port = 0;
  settings.threads = 4;
  settings.heartbeatTimeout = std::chrono::seconds(30);
  settings.lobbyExpiry = std::chrono::seconds(120);
  settings.sweepInterval = std::chrono::seconds(1);
  settings.playerRate = {1000, 1000};
  settings.addressRate = {1000, 1000};
  settings.maxLobbiesPerHost = 100;  // one host fills pages of lobbies
  return settings;
}

ServicesTestRig::ServicesTestRig(services::ServerSettings settings)
    : serverLog_([this](const std::string& line) {
        // The mutex lets the server append a line while a test copies the list in serverLines.
        std::lock_guard lock(linesMutex_);
        lines_.push_back(line);
      }) {
  world.log().addSink(clientLog);
  server = std::make_unique<services::ServicesServer>(std::move(settings), clock, serverLog_);
  server->start();
}

ServicesTestRig::~ServicesTestRig() { server->stop(); }

ServicesTestRig::Player::Player(World& world, const std::string& url, const std::string& prefsPath)
    : prefs(prefsPath), services(world, prefs, ServicesSettings{url, std::chrono::seconds(2), std::chrono::seconds(5)}) {}

std::unique_ptr<ServicesTestRig::Player> ServicesTestRig::signedInPlayer() {
  auto player = std::make_unique<Player>(world, url());
  await(player->services.Initialize());
  await(player->auth().SignInAnonymously());
  return player;
}

void ServicesTestRig::stepUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "timed out waiting for the services";
      // ADD_FAILURE only records the failure; the throw leaves the loop, so await never asks an
      // unfinished task for its result.
      throw std::runtime_error("timed out");
    }
    world.step(1.0 / 60);
    // Checking again after the step skips the sleep once the condition holds; otherwise the pause
    // gives the server's threads real time to answer.
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

std::vector<std::string> ServicesTestRig::serverLines() const {
  std::lock_guard lock(linesMutex_);
  return lines_;
}

}  // namespace engine::testing
