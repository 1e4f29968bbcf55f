#pragma once
// The relay service's JSON (internal to engine/services). Answers:
//   allocation       {"allocationId", "serverEndpoints": [endpoint], "connectionData", "key", "maxConnections"}
//   join allocation  {"allocationId", "serverEndpoints": [endpoint], "connectionData", "hostConnectionData", "key"}
//   join code        {"joinCode"}
//   endpoint         {"connectionType", "host", "port", "secure"}
// with connection data (16 bytes) and keys (32 bytes) as hex. A missing,
// mistyped or wrongly sized field throws RelayServiceException
// (InvalidResponse); other fields are ignored.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/RelayAllocation.h"

namespace engine {

class RelayCodec {
 public:
  static Allocation allocation(const nlohmann::json& json);
  static JoinAllocation joinAllocation(const nlohmann::json& json);
  static std::string joinCode(const nlohmann::json& json);
};

}  // namespace engine
