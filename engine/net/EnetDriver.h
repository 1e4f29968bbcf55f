#pragma once
// The direct UDP driver, on ENet: channel 0 carries reliable-ordered
// packets, channel 1 unreliable-sequenced ones.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/TransportDriver.h"

namespace engine {

struct EnetDriverSettings {
  std::string address = "127.0.0.1";  // the server the client connects to
  uint16_t port = 7777;                // 0 lets the server take a free port
  std::string listenAddress;           // the server's bind address; empty binds `address`
  size_t maxConnections = 16;          // peers a server accepts at once
  size_t maxPacketBytes = 256 * 1024;  // larger packets are refused both ways
  uint32_t timeoutMs = 10000;          // silence after which a peer counts as lost
};

class EnetDriver : public TransportDriver {
 public:
  explicit EnetDriver(EnetDriverSettings settings);
  ~EnetDriver() override;
  EnetDriver(const EnetDriver&) = delete;
  EnetDriver& operator=(const EnetDriver&) = delete;

  bool startServer(std::string& error) override;
  bool startClient(std::string& error) override;
  void poll(std::vector<TransportEvent>& events) override;
  bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) override;
  void flush() override;
  void disconnect(PeerId peer) override;
  void close() override;
  uint16_t localPort() const override;

 private:
  struct State;
  EnetDriverSettings settings_;
  std::unique_ptr<State> state_;
};

}  // namespace engine
