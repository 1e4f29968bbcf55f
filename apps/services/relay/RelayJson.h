#pragma once
// The relay calls' JSON.
//   create request   {"maxConnections": int}
//   join request     {"joinCode": str}
//   allocation       {"allocationId", "serverEndpoints": [endpoint], "connectionData", "key", "maxConnections"}
//   join allocation  {"allocationId", "serverEndpoints": [endpoint], "connectionData", "hostConnectionData", "key"}
//   endpoint         {"connectionType": "udp"|"dtls", "host", "port", "secure"}
// Connection data and keys are lowercase hex. Both connection types use the
// same relay socket; "dtls" peers encrypt between themselves.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/services/relay/RelayTable.h"

namespace services {

struct RelayEndpoint {
  std::string host;
  int port = 0;
};

class RelayJson {
 public:
  static int64_t maxConnections(const nlohmann::json& body);
  static std::string joinCode(const nlohmann::json& body);

  static nlohmann::json allocation(const AllocationGrant& grant, const RelayEndpoint& endpoint);
  static nlohmann::json joinAllocation(const JoinGrant& grant, const RelayEndpoint& endpoint);
};

}  // namespace services
