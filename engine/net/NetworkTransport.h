#pragma once
// The transport component: where the network manager connects or listens,
// and which socket layer it uses. It sits on the manager's object or on
// another object that the manager is pointed at; its settings are read when
// a session starts.
//
// SetConnectionData selects the direct UDP driver (EnetDriver). Another mode
// (a relay connection) installs its own driver through setDriverFactory and
// keeps the rest of the framework unchanged.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/TransportDriver.h"

namespace engine {

struct ConnectionData {
  std::string address = "127.0.0.1";  // the server clients connect to
  uint16_t port = 7777;                // 0 lets a server take a free port
  std::string listenAddress;           // the server's bind address; empty binds `address`
};

struct TransportSettings {
  size_t maxConnections = 16;          // peers a server accepts at once
  size_t maxPacketBytes = 256 * 1024;  // larger packets are refused both ways
  uint32_t timeoutMs = 10000;          // silence after which a peer counts as lost
};

class NetworkTransport : public Component {
 public:
  using DriverFactory = std::function<std::unique_ptr<TransportDriver>(const NetworkTransport&)>;

  explicit NetworkTransport(GameObject& owner);

  // Direct UDP: clients connect to address:port; a server binds listenAddress
  // (or address when it is empty) on port.
  void SetConnectionData(std::string address, uint16_t port, std::string listenAddress = "");
  const ConnectionData& connectionData() const { return connection_; }

  TransportSettings settings;

  // Replaces the socket layer for the next session start.
  void setDriverFactory(DriverFactory factory) { factory_ = std::move(factory); }
  // A new driver for one session, from the current mode.
  std::unique_ptr<TransportDriver> createDriver() const;

 private:
  ConnectionData connection_;
  DriverFactory factory_;
};

}  // namespace engine
