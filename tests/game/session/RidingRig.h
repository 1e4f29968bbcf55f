#pragma once
// Test support for sessions in the riding scene: the game services (with the
// relay) in this process (ServicesTestRig), and peers, each a World with the
// bike templates, the riding scene and a stand-in menu (scene 1), talking to
// those services. Peers are stepped together with a
// manual frame time; the services and the relay answer from their own
// threads, so waiting loops also give them a moment of wall-clock time.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Services.h"
#include "game/session/OrvaneRelay.h"
#include "tests/engine/services/ServicesTestRig.h"

namespace sessiontest {

using namespace engine;

inline constexpr double kFrame = 1.0 / 60.0;

struct RidingPeer {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  // The build index of every scene loaded, in order.
  std::vector<int> loads;
  Subscription loadWatch;

  PlayerPrefs& prefs() const;
  Ridcore::OrvaneRelay* session() const;
  NetworkManager* manager() const;
  GameObject* loadingScreen() const;
  int activeScene() const;
  std::string error() const;
  // The bike (a spawned object other than a spawner) owned by `client`.
  NetworkObject* bikeOf(uint64_t client) const;
  size_t bikeCount() const;
};

struct PeerOptions {
  // Signed in before the riding scene loads, as the menu does.
  bool signedIn = false;
  // The services its client talks to; empty: these services.
  std::string servicesUrl;
};

class RidingRig {
 public:
  RidingRig() = default;
  ~RidingRig();

  // A peer whose preferences `prepare` sets; the riding scene loads at its
  // next frame.
  RidingPeer& addPeer(const std::function<void(PlayerPrefs&)>& prepare, const PeerOptions& options = {});
  RidingPeer& peer(size_t index) { return *peers_.at(index); }

  void step(int frames = 1, double dt = kFrame);
  // Steps until `done` holds; false after `wallSeconds` of wall-clock time.
  bool stepUntil(const std::function<bool()>& done, double dt = kFrame, double wallSeconds = 15);
  // Steps `seconds` of frame time in frames of `dt`.
  void run(double seconds, double dt = 0.1);
  template <class T>
  typename Task<T>::Value await(const Task<T>& task) {
    if (!stepUntil([&] { return task.isDone(); })) throw std::runtime_error("timed out waiting for a task");
    return task.result();
  }

  // A signed-in player of its own, to look at the lobbies from outside the game.
  engine::testing::ServicesTestRig::Player& observer();
  // The ids of the open lobbies the services list.
  std::vector<std::string> openLobbies();
  // Server log lines of requests to `route` (e.g. "heartbeat").
  size_t requests(const std::string& route) const;

  // The services with the relay, their manual clock and the observer's World.
  engine::testing::ServicesTestRig services;

 private:
  std::vector<std::unique_ptr<RidingPeer>> peers_;
  std::unique_ptr<engine::testing::ServicesTestRig::Player> observer_;
};

// Runs `action` once, from an Update of the frame after `when` first holds
// (so between the starts and the routines of that frame).
class OnceWhen : public Behaviour {
 public:
  OnceWhen(GameObject& owner, std::function<bool()> when, std::function<void()> action)
      : Behaviour(owner), when_(std::move(when)), action_(std::move(action)) {}

 protected:
  void Update() override;

 private:
  std::function<bool()> when_;
  std::function<void()> action_;
  bool done_ = false;
};

}  // namespace sessiontest
