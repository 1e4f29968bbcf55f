/*
 * Turns an allocation record into relay driver settings and gives the transport a factory that
 * builds the driver from them. The record is checked when SetRelayServerData is called, so bad
 * data throws there and leaves the transport's factory unchanged. The transport's limits and the
 * failed-start handler are filled in later, each time the factory runs.
 */
#include "engine/relay/RelayServerData.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/services/HexBytes.h"
#include "engine/services/RelayServiceException.h"

namespace engine {

namespace {

[[noreturn]] void refuse(const std::string& message) {
  throw RelayServiceException(ServicesErrorReason::InvalidArgument, message);
}

// The size is compared before copying, so a record of the wrong length can neither overrun the
// array nor leave part of it zero.
template <size_t N>
std::array<uint8_t, N> exactly(const std::vector<uint8_t>& bytes, const char* what) {
  if (bytes.size() != N) refuse(std::string("The relay allocation's ") + what + " has the wrong size.");
  std::array<uint8_t, N> out{};
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

// The match is exact, so "DTLS" is refused. At most 16 characters of an unknown type are quoted in
// the message. No return follows refuse because it never returns.
relay::LinkMode modeOf(const std::string& connectionType) {
  if (connectionType == "dtls") return relay::LinkMode::Dtls;
  if (connectionType == "udp") return relay::LinkMode::Udp;
  refuse("Unknown relay connection type '" + connectionType.substr(0, 16) + "' (use \"dtls\" or \"udp\").");
}

// What a host's allocation and a client's join allocation have in common.
template <class Record>
RelayDriverSettings shared(const Record& allocation, const std::string& connectionType) {
  RelayDriverSettings s;
  s.mode = modeOf(connectionType);
  const auto& endpoints = allocation.serverEndpoints;
  // The first endpoint of the requested type wins, whatever others the record lists.
  const auto endpoint = std::find_if(endpoints.begin(), endpoints.end(), [&](const RelayServerEndpoint& e) {
    return e.connectionType == connectionType;
  });
  if (endpoint == endpoints.end()) refuse("The relay allocation has no " + connectionType + " endpoint.");
  s.relayHost = endpoint->host;
  s.relayPort = endpoint->port;
  // The id arrives as hexadecimal text, unlike the connection data and key, which are already
  // bytes. Text that does not decode and an id of the wrong length are refused with different
  // messages.
  const auto id = HexBytes::decode(allocation.allocationId);
  if (!id) refuse("The relay allocation id is not valid.");
  s.allocation = exactly<relay::kIdBytes>(*id, "id");
  s.connection = exactly<relay::kIdBytes>(allocation.connectionData, "connection data");
  s.key = exactly<relay::kKeyBytes>(allocation.key, "key");
  return s;
}

// A host whose bind the relay refused ends as a start that failed: logged
// as such and shut down, on the main thread after the frame's network poll.
std::function<void(const std::string&, std::weak_ptr<const bool>)> failedStartOf(World& world) {
  // The queue is held weakly and the world by reference: once the queue is gone the handler
  // returns without touching the world.
  return [&world, queue = std::weak_ptr<MainThreadQueue>(world.mainThreadQueue())](const std::string& why,
                                                                                    std::weak_ptr<const bool> running) {
    const auto target = queue.lock();
    if (!target) return;
    // The driver calls this from inside its own poll, so the shutdown is posted instead of running
    // beneath that call.
    target->post([&world, why, running] {
      NetworkManager* manager = NetworkManager::Singleton(world);
      // Tested when the task runs, not when it is posted: if the driver was closed in between, the
      // token has expired, and a session started since is not shut down for the old failure.
      if (running.expired() || !manager) return;
      world.log().error(std::string("NetworkManager ") + (manager->IsHost() ? "StartHost" : "StartServer") +
                        ": failed, " + why);
      manager->Shutdown();
    });
  };
}

void install(NetworkTransport& transport, RelayDriverSettings settings) {
  transport.setDriverFactory([settings = std::move(settings)](const NetworkTransport& t) -> std::unique_ptr<TransportDriver> {
    // Works on a copy, so the stored settings stay as installed and the factory can build another
    // driver with the limits of that moment.
    RelayDriverSettings s = settings;
    s.maxConnections = t.settings.maxConnections;
    s.maxPacketBytes = t.settings.maxPacketBytes;
    s.timeoutMs = t.settings.timeoutMs;
    if (s.hostsAllocation) s.startFailed = failedStartOf(t.world());
    return std::make_unique<RelayTransportDriver>(std::move(s));
  });
}

}  // namespace

RelayDriverSettings RelayDriverSettingsFor(const Allocation& allocation, const std::string& connectionType) {
  RelayDriverSettings s = shared(allocation, connectionType);
  s.hostsAllocation = true;
  // The host sits on the host slot itself, so both connection fields hold the same data.
  s.hostConnection = s.connection;
  return s;
}

RelayDriverSettings RelayDriverSettingsFor(const JoinAllocation& allocation, const std::string& connectionType) {
  RelayDriverSettings s = shared(allocation, connectionType);
  s.hostsAllocation = false;
  // The shared part filled `connection` with the client's own slot; the host's slot is a separate
  // field of the join record.
  s.hostConnection = exactly<relay::kIdBytes>(allocation.hostConnectionData, "host connection data");
  return s;
}

void SetRelayServerData(NetworkTransport& transport, const Allocation& allocation, const std::string& connectionType) {
  install(transport, RelayDriverSettingsFor(allocation, connectionType));
}

void SetRelayServerData(NetworkTransport& transport, const JoinAllocation& allocation,
                        const std::string& connectionType) {
  install(transport, RelayDriverSettingsFor(allocation, connectionType));
}

}  // namespace engine
