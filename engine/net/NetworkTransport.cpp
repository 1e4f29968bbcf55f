/*
 * Builds the EnetDriver for a session from the component's connection data and limits, unless
 * another factory has been installed.
 */
#include "engine/net/NetworkTransport.h"

#include "engine/net/EnetDriver.h"

namespace engine {
namespace {

std::unique_ptr<TransportDriver> directDriver(const NetworkTransport& transport) {
  // Settings are read when the factory runs, so edits made after SetConnectionData still reach the
  // next driver.
  EnetDriverSettings s;
  s.address = transport.connectionData().address;
  s.port = transport.connectionData().port;
  s.listenAddress = transport.connectionData().listenAddress;
  s.maxConnections = transport.settings.maxConnections;
  s.maxPacketBytes = transport.settings.maxPacketBytes;
  s.timeoutMs = transport.settings.timeoutMs;
  return std::make_unique<EnetDriver>(std::move(s));
}

}  // namespace

NetworkTransport::NetworkTransport(GameObject& owner) : Component(owner), factory_(directDriver) {}

void NetworkTransport::SetConnectionData(std::string address, uint16_t port, std::string listenAddress) {
  connection_ = ConnectionData{std::move(address), port, std::move(listenAddress)};
  // Replaces any factory set through setDriverFactory, so another mode must install its own after
  // this call.
  factory_ = directDriver;
}

std::unique_ptr<TransportDriver> NetworkTransport::createDriver() const { return factory_(*this); }

}  // namespace engine
