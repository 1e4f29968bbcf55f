/*
 * Reads relay answers into records, refusing a used field of the wrong type, size or range, so a
 * returned record is complete. withSharedFields fills what host and client records have in common,
 * and the two public record readers add the rest. Text and hex fields pass through text(), which
 * bounds their length before any hex is decoded.
 */
#include "engine/services/RelayCodec.h"

#include "engine/services/AnswerReader.h"
#include "engine/services/HexBytes.h"
#include "engine/services/RelayServiceException.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr size_t kConnectionDataBytes = 16;
constexpr size_t kKeyBytes = 32;
// Hex fields are measured as text, two characters for each byte, so one can carry at most 128
// bytes.
constexpr size_t kMaxTextBytes = 256;

constexpr AnswerReader<RelayServiceException> kAnswer{"relay service"};

// A text the records can hold: not empty, of a sensible length.
std::string text(const json& object, const char* key) {
  std::string value = kAnswer.text(object, key);
  if (value.empty() || value.size() > kMaxTextBytes) kAnswer.invalid(key);
  return value;
}

std::vector<uint8_t> bytes(const json& object, const char* key, size_t size) {
  auto decoded = HexBytes::decode(text(object, key));
  // The size counts decoded bytes: 16 of them take 32 hex digits. It is read only once decoding
  // has succeeded.
  if (!decoded || decoded->size() != size) kAnswer.invalid(key);
  // The vector sits inside the optional, so without the move it would be copied.
  return std::move(*decoded);
}

std::string allocationId(const json& object) {
  std::string id = text(object, "allocationId");
  // Decoded only to prove that the characters are hex digits; the id itself stays text, as request
  // paths need it.
  if (id.size() != 32 || !HexBytes::decode(id)) kAnswer.invalid("allocationId");
  return id;
}

std::vector<RelayServerEndpoint> endpoints(const json& object) {
  const json& list = kAnswer.member(object, "serverEndpoints");
  if (!list.is_array() || list.empty()) kAnswer.invalid("serverEndpoints");
  std::vector<RelayServerEndpoint> out;
  for (const json& entry : list) {
    RelayServerEndpoint endpoint;
    endpoint.connectionType = text(entry, "connectionType");
    endpoint.host = text(entry, "host");
    const int64_t port = kAnswer.integer(entry, "port");
    // Checked before narrowing to 16 bits, where 65536 would turn into 0.
    if (port < 1 || port > 65535) kAnswer.invalid("port");
    endpoint.port = static_cast<uint16_t>(port);
    endpoint.secure = kAnswer.boolean(entry, "secure");
    out.push_back(std::move(endpoint));
  }
  return out;
}

// The fields an allocation and a join allocation share.
template <class Record>
Record withSharedFields(const json& json) {
  Record a;
  a.allocationId = allocationId(json);
  a.serverEndpoints = endpoints(json);
  a.connectionData = bytes(json, "connectionData", kConnectionDataBytes);
  a.key = bytes(json, "key", kKeyBytes);
  return a;
}

}  // namespace

Allocation RelayCodec::allocation(const json& json) {
  Allocation a = withSharedFields<Allocation>(json);
  const int64_t max = kAnswer.integer(json, "maxConnections");
  // Zero is refused too, so a returned allocation has room for at least one client.
  if (max < 1 || max > 1000) kAnswer.invalid("maxConnections");
  a.maxConnections = static_cast<int>(max);
  return a;
}

JoinAllocation RelayCodec::joinAllocation(const json& json) {
  JoinAllocation a = withSharedFields<JoinAllocation>(json);
  a.hostConnectionData = bytes(json, "hostConnectionData", kConnectionDataBytes);
  a.key = bytes(json, "key", kKeyBytes);
  return a;
}

std::string RelayCodec::joinCode(const json& json) { return text(json, "joinCode"); }

}  // namespace engine
