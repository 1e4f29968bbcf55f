/*
 * Joins one relay binding to one role, host or client, and forwards the transport's calls to
 * whichever was started. The role is created only once the binding has opened, and on closing it
 * says its goodbyes before the binding goes.
 */
#include "engine/relay/RelayTransportDriver.h"

#include <algorithm>

namespace engine {

namespace {

std::shared_ptr<const relay::RelayClock> clockOf(const RelayDriverSettings& settings) {
  return settings.clock ? settings.clock : std::make_shared<const relay::SystemRelayClock>();
}

relay::RelayRoleSettings roleSettings(const RelayDriverSettings& s) {
  relay::RelayRoleSettings role;
  role.mode = s.mode;
  role.allocation = s.allocation;
  role.hostConnection = s.hostConnection;
  role.key = s.key;
  role.maxConnections = s.maxConnections;
  role.timeout = s.timeoutMs / 1000.0;
  // The headers, trailer and session overhead are taken off the relay's datagram limit, so a full
  // load of channel frames still fits once wrapped.
  role.channel.maxDatagramFrames = relay::kMaxDatagramBytes - relay::kDataHeaderBytes - relay::kHopTrailerBytes -
                                   relay::SecureSession::kOverheadBytes;
  role.channel.maxPacketBytes = s.maxPacketBytes;
  // A timeout of 10 s gives min(1, 2.5) = 1 s, one of 2 s gives 0.5 s, so at least four intervals
  // fit in the timeout.
  role.channel.keepAliveInterval = std::min(1.0, role.timeout / 4);
  return role;
}

}  // namespace

// Members are initialised in the order they are declared: the clock is taken before `settings` is
// moved from, and role_ and binding_ read the moved-in settings_.
RelayTransportDriver::RelayTransportDriver(RelayDriverSettings settings)
    : clock_(clockOf(settings)),
      settings_(std::move(settings)),
      role_(roleSettings(settings_)),
      binding_(*clock_, settings_.allocation, settings_.connection, settings_.key, stats_) {}

RelayTransportDriver::~RelayTransportDriver() {
  close();
  // The key is held in both structures, so both copies are wiped, after close has finished with
  // the roles.
  relay::RelayKeys::wipe(settings_.key);
  relay::RelayKeys::wipe(role_.key);
}

bool RelayTransportDriver::startServer(std::string& error) {
  if (!settings_.hostsAllocation) {
    error = "this relay data joins an allocation; start a client with it";
    return false;
  }
  // close does not reset the roles, so a driver starts successfully only once. A failed open
  // creates no role and can be retried.
  if (host_ || client_) {
    error = "the driver is already started";
    return false;
  }
  if (!binding_.open(settings_.relayHost, settings_.relayPort, error)) return false;
  host_ = std::make_unique<relay::RelayHostRole>(role_, binding_, stats_);
  running_ = std::make_shared<const bool>(true);
  return true;
}

bool RelayTransportDriver::startClient(std::string& error) {
  if (settings_.hostsAllocation) {
    error = "this relay data is a host's allocation; start a server or host with it";
    return false;
  }
  if (host_ || client_) {
    error = "the driver is already started";
    return false;
  }
  if (!binding_.open(settings_.relayHost, settings_.relayPort, error)) return false;
  client_ = std::make_unique<relay::RelayClientRole>(role_, binding_, stats_);
  return true;
}

void RelayTransportDriver::poll(std::vector<TransportEvent>& events) {
  if (client_) client_->poll(events);
  if (!host_) return;
  host_->poll(events);
  // The failure stays set in the role, so the flag keeps later polls from reporting it again.
  if (host_->failure() && !failureReported_) {
    failureReported_ = true;
    if (settings_.startFailed) settings_.startFailed(*host_->failure(), running_);
  }
}

bool RelayTransportDriver::send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) {
  if (host_) return host_->send(peer, delivery, packet);
  if (client_) return client_->send(peer, delivery, packet);
  return false;
}

void RelayTransportDriver::flush() {
  if (!binding_.isOpen()) return;
  if (host_) host_->flush();
  if (client_) client_->flush();
}

void RelayTransportDriver::disconnect(PeerId peer) {
  if (host_) host_->disconnect(peer);
  // A client has just this one peer, so dropping it closes the whole driver.
  if (client_ && peer == relay::RelayClientRole::kServerPeer) close();
}

void RelayTransportDriver::close() {
  // Must come before the open check: after a failed bind the host role has already closed the
  // binding, and the token still has to expire.
  running_.reset();
  if (!binding_.isOpen()) return;
  if (host_) host_->close();
  if (client_) client_->close();
  binding_.close();
}

uint16_t RelayTransportDriver::localPort() const { return binding_.localPort(); }

}  // namespace engine
