#pragma once
// A services server running in this process on a free loopback port, with a
// manual clock, and a World whose players talk to it through the real client.
// Waiting for a task steps the World until the task is done.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/services/ManualServerClock.h"
#include "apps/services/ServerLog.h"
#include "apps/services/ServicesServer.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Services.h"

namespace engine::testing {

// Test settings: free port, no rate-limit pressure, a short sweep interval.
services::ServerSettings TestServerSettings();

class ServicesTestRig {
 public:
  explicit ServicesTestRig(services::ServerSettings settings = TestServerSettings());
  ~ServicesTestRig();

  // One install of the game: its own preferences and services client.
  struct Player {
    Player(World& world, const std::string& url, const std::string& prefsPath = {});
    PlayerPrefs prefs;
    Services services;
    Authentication& auth() { return services.authentication(); }
    Lobbies& lobbies() { return services.lobbies(); }
    const std::string& id() { return services.authentication().PlayerId(); }
  };

  // A player that has initialised and signed in.
  std::unique_ptr<Player> signedInPlayer();

  // Steps the World until `done` holds; fails the test after 10 s of real time.
  void stepUntil(const std::function<bool()>& done);

  template <class T>
  typename Task<T>::Value await(const Task<T>& task) {
    stepUntil([&] { return task.isDone(); });
    return task.result();
  }

  // The failure of `task`, which must be of type E.
  template <class E, class T>
  E failure(const Task<T>& task) {
    stepUntil([&] { return task.isDone(); });
    try {
      task.result();
    } catch (const E& error) {
      return error;
    } catch (const std::exception& other) {
      ADD_FAILURE() << "the task failed with another kind of error: " << other.what();
      throw;
    }
    ADD_FAILURE() << "the task succeeded";
    throw std::logic_error("no failure");
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
  std::vector<std::string> serverLines() const;

  services::ManualServerClock clock;

 private:
  // Declared before the server, which logs until it is destroyed.
  mutable std::mutex linesMutex_;
  std::vector<std::string> lines_;
  services::ServerLog serverLog_;

 public:
  World world;
  std::shared_ptr<CaptureLogSink> clientLog = std::make_shared<CaptureLogSink>();
  std::unique_ptr<services::ServicesServer> server;
};

}  // namespace engine::testing
