/*
 * Translates between the relay calls' JSON bodies and the values RelayTable takes and grants.
 * Requests are checked here only for their fields; limits and code format are enforced by the
 * table.
 */
#include "apps/services/relay/RelayJson.h"

#include "apps/services/Hex.h"
#include "apps/services/JsonBody.h"
#include "apps/services/ServiceError.h"

namespace services {

namespace {

template <size_t N>
std::string hex(const std::array<uint8_t, N>& bytes) {
  return Hex::encode(bytes.data(), bytes.size());
}

// Lists the same host and port twice, differing only in connection type and the secure flag.
nlohmann::json endpoints(const RelayEndpoint& endpoint) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [type, secure] : {std::pair{"udp", false}, std::pair{"dtls", true}}) {
    list.push_back({{"connectionType", type}, {"host", endpoint.host}, {"port", endpoint.port}, {"secure", secure}});
  }
  return list;
}

}  // namespace

// A missing value is refused here, while the range is left to RelayTable::create(), which accepts
// 1 to kMaxConnections.
int64_t RelayJson::maxConnections(const nlohmann::json& body) {
  JsonBody::onlyFields(body, {"maxConnections"}, "the allocation request");
  auto value = JsonBody::integer(body, "maxConnections");
  if (!value) throw ServiceError::invalidArgument("maxConnections is required.");
  return *value;
}

std::string RelayJson::joinCode(const nlohmann::json& body) {
  JsonBody::onlyFields(body, {"joinCode"}, "the join request");
  auto value = JsonBody::text(body, "joinCode");
  if (!value) throw ServiceError::invalidArgument("joinCode is required.");
  return *value;
}

nlohmann::json RelayJson::allocation(const AllocationGrant& grant, const RelayEndpoint& endpoint) {
  return {{"allocationId", grant.allocationId},
          {"serverEndpoints", endpoints(endpoint)},
          {"connectionData", hex(grant.connection)},
          {"key", hex(grant.key)},
          {"maxConnections", grant.maxConnections}};
}

// The key here is the joining client's slot key, derived from the allocation key and its index;
// allocation() gives the host the allocation key itself.
nlohmann::json RelayJson::joinAllocation(const JoinGrant& grant, const RelayEndpoint& endpoint) {
  return {{"allocationId", grant.allocationId},
          {"serverEndpoints", endpoints(endpoint)},
          {"connectionData", hex(grant.connection)},
          {"hostConnectionData", hex(grant.hostConnection)},
          {"key", hex(grant.key)}};
}

}  // namespace services
