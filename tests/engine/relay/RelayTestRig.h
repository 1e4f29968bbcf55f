#pragma once
// Test support for sessions through the relay: a services server in this
// process (manual clock, free ports) and peers, each a World with its own
// preferences, services client (signed in), network manager and transport,
// stepped together in real time (the relay and the services answer from
// their own threads).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "apps/services/ManualServerClock.h"
#include "apps/services/ServerLog.h"
#include "apps/services/ServicesServer.h"
#include "engine/core/World.h"
#include "engine/net/wire/FixedText.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransport.h"
#include "engine/net/NetworkVariable.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/relay/RelayTransportDriver.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/UdpSocket.h"
#include "engine/services/Services.h"

namespace relaytest {

using namespace engine;

// Every peer's player object: two replicated values its owner writes.
class Rider : public NetworkBehaviour {
 public:
  explicit Rider(GameObject& owner) : NetworkBehaviour(owner) {}
  NetworkVariable<int32_t> laps{*this, "laps"};
  NetworkVariable<FixedString512> message{*this, "message"};
};

// Test settings: free ports, no rate-limit pressure.
services::ServerSettings RelayServerSettings();

struct Peer {
  std::vector<std::string> events;  // the manager's events, e.g. "connected 1"
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  PlayerPrefs prefs;
  std::unique_ptr<Services> services;
  NetworkManager* manager = nullptr;
  NetworkTransport* transport = nullptr;

  Relay& relay() { return services->relay(); }
  // The running session's relay driver, or null.
  RelayTransportDriver* driver() const;
  std::vector<Rider*> riders() const;
  Rider* riderOwnedBy(uint64_t clientId) const;
};

class RelayTestRig {
 public:
  explicit RelayTestRig(services::ServerSettings settings = RelayServerSettings());
  ~RelayTestRig();

  // A signed-in peer with a network manager (player template "Rider").
  Peer& addPeer();
  Peer& peer(size_t index) { return *peers_.at(index); }

  // Extra work each frame (a tap, a raw socket).
  void onStep(std::function<void()> work) { extra_.push_back(std::move(work)); }
  void step(int frames = 1);
  // Steps every World until `done` holds; false after 10 s of real time.
  bool stepUntil(const std::function<bool()>& done);

  template <class T>
  typename Task<T>::Value await(const Task<T>& task) {
    if (!stepUntil([&] { return task.isDone(); })) throw std::runtime_error("timed out waiting for a task");
    return task.result();
  }
  // The failure of `task`, which must be of type E.
  template <class E, class T>
  std::optional<E> failure(const Task<T>& task) {
    if (!stepUntil([&] { return task.isDone(); })) return std::nullopt;
    try {
      task.result();
    } catch (const E& error) {
      return error;
    } catch (const std::exception& other) {
      ADD_FAILURE() << "the task failed with another kind of error: " << other.what();
      return std::nullopt;
    }
    ADD_FAILURE() << "the task succeeded";
    return std::nullopt;
  }

  struct Hosted {
    Allocation allocation;
    std::string joinCode;
  };
  // The host: an allocation for `maxConnections`, relay data of
  // `connectionType`, its join code, StartHost. `adjust` may change the
  // allocation first.
  Hosted startHost(Peer& host, const std::string& connectionType, int maxConnections = 5,
                   const std::function<void(Allocation&)>& adjust = {});
  // A client: joins by code, relay data of `connectionType`, StartClient.
  // `adjust` may change the join allocation first.
  bool startClient(Peer& client, const std::string& code, const std::string& connectionType,
                   const std::function<void(JoinAllocation&)>& adjust = {});
  // Steps until every peer is connected and sees every player object.
  bool allConnected();

  std::string url() const { return "http://127.0.0.1:" + std::to_string(server->port()); }
  uint16_t relayPort() const { return static_cast<uint16_t>(server->relay().port()); }

  services::ManualServerClock clock;

 private:
  std::mutex linesMutex_;
  std::vector<std::string> lines_;
  services::ServerLog serverLog_;

 public:
  std::unique_ptr<services::ServicesServer> server;

 private:
  std::vector<std::unique_ptr<Peer>> peers_;
  std::vector<std::function<void()>> extra_;
};

// A UDP hop between a peer and the relay that keeps a copy of every
// datagram it passes: what an observer on the network path sees, and where
// an attacker can spoof either side's address.
class Tap {
 public:
  explicit Tap(uint16_t relayPort);
  uint16_t port() const { return socket_.localPort(); }
  // Passes on whatever waits, both ways.
  void pump();
  // Whether `text` appears in any datagram passed so far.
  bool saw(const std::string& text) const;
  size_t datagrams() const { return seen_.size(); }
  // The last datagram of `type` passed from the relay to the peer (or from
  // the peer to the relay); empty when none.
  std::vector<uint8_t> last(relay::RelayMessage type, bool towardsPeer) const;
  // Sends `datagram` to the peer as if from the relay, or to the relay as if
  // from the peer.
  void toPeer(std::span<const uint8_t> datagram);
  void toRelay(std::span<const uint8_t> datagram);

 private:
  struct Seen {
    bool towardsPeer = false;
    std::vector<uint8_t> bytes;
  };
  relay::UdpSocket socket_;
  relay::SocketAddress relay_;
  std::optional<relay::SocketAddress> client_;
  std::vector<Seen> seen_;
};

}  // namespace relaytest
