#pragma once
// Relay mode of the network transport. After SetRelayServerData the network
// manager starts host or client through the relay exactly as through a
// direct address, with the same events: the host with the allocation from
// Relay::CreateAllocation, each client with the join allocation from
// Relay::JoinAllocation. SetConnectionData goes back to direct UDP.
//
//   Allocation allocation = co_await services.relay().CreateAllocation(5);
//   SetRelayServerData(transport, allocation, "dtls");
//   manager.StartHost();
//
// Connection types: "dtls" (traffic encrypted and authenticated between the
// peers) and "udp" (traffic in the clear, but authenticated between the
// peers and, hop by hop, with the relay). The transport's settings
// (maxConnections, maxPacketBytes, timeoutMs) are read when the session
// starts. A host whose bind the relay refuses is logged as a failed start
// and shut down (OnServerStopped) shortly after StartHost returned.
//
// Throws RelayServiceException (InvalidArgument) when the connection type is
// not one of these, the allocation has no endpoint for it, or its
// identifiers or key are not of the expected sizes.

#include <string>

#include "engine/net/NetworkTransport.h"
#include "engine/relay/RelayTransportDriver.h"
#include "engine/services/RelayAllocation.h"

namespace engine {

void SetRelayServerData(NetworkTransport& transport, const Allocation& allocation, const std::string& connectionType);
void SetRelayServerData(NetworkTransport& transport, const JoinAllocation& allocation,
                        const std::string& connectionType);

// The driver settings SetRelayServerData installs (without the transport's
// limits); exposed for tools and tests that drive a relay session directly.
RelayDriverSettings RelayDriverSettingsFor(const Allocation& allocation, const std::string& connectionType);
RelayDriverSettings RelayDriverSettingsFor(const JoinAllocation& allocation, const std::string& connectionType);

}  // namespace engine
