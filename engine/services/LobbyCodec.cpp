#include "engine/services/LobbyCodec.h"

#include "engine/services/LobbyServiceException.h"

namespace engine {

namespace {

using nlohmann::json;

[[noreturn]] void invalid(const char* what) {
  throw LobbyServiceException(ServicesErrorReason::InvalidResponse,
                              std::string("The lobby service sent an answer without a valid ") + what + ".");
}

const json& member(const json& object, const char* key) {
  if (!object.is_object()) invalid(key);
  auto it = object.find(key);
  if (it == object.end()) invalid(key);
  return *it;
}

std::string text(const json& object, const char* key) {
  const json& value = member(object, key);
  if (!value.is_string()) invalid(key);
  return value.get<std::string>();
}

int64_t integer(const json& object, const char* key) {
  const json& value = member(object, key);
  if (!value.is_number_integer()) invalid(key);
  return value.get<int64_t>();
}

int smallInteger(const json& object, const char* key) {
  const int64_t value = integer(object, key);
  if (value < -1'000'000 || value > 1'000'000) invalid(key);
  return static_cast<int>(value);
}

std::chrono::system_clock::time_point time(const json& object, const char* key) {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(integer(object, key)));
}

const char* visibilityName(DataVisibility visibility) {
  switch (visibility) {
    case DataVisibility::Public: return "public";
    case DataVisibility::Member: return "member";
    case DataVisibility::Private: return "private";
  }
  return "public";
}

DataVisibility visibility(const json& entry) {
  const std::string name = text(entry, "visibility");
  if (name == "public") return DataVisibility::Public;
  if (name == "member") return DataVisibility::Member;
  if (name == "private") return DataVisibility::Private;
  invalid("visibility");
}

const char* fieldName(QueryFilter::Field field) {
  switch (field) {
    case QueryFilter::Field::AvailableSlots: return "availableSlots";
    case QueryFilter::Field::MaxPlayers: return "maxPlayers";
    case QueryFilter::Field::PlayerCount: return "playerCount";
    case QueryFilter::Field::Created: return "created";
    case QueryFilter::Field::Name: return "name";
  }
  return "availableSlots";
}

const char* opName(QueryFilter::Op op) {
  switch (op) {
    case QueryFilter::Op::EQ: return "EQ";
    case QueryFilter::Op::NE: return "NE";
    case QueryFilter::Op::GT: return "GT";
    case QueryFilter::Op::GE: return "GE";
    case QueryFilter::Op::LT: return "LT";
    case QueryFilter::Op::LE: return "LE";
  }
  return "EQ";
}

}  // namespace

json LobbyCodec::createRequest(const std::string& name, int maxPlayers, const CreateLobbyOptions& options) {
  json data = json::object();
  for (const auto& [key, entry] : options.data) {
    data[key] = {{"value", entry.value}, {"visibility", visibilityName(entry.visibility)}};
  }
  return {{"name", name}, {"maxPlayers", maxPlayers}, {"isPrivate", options.isPrivate}, {"data", std::move(data)}};
}

json LobbyCodec::queryRequest(const QueryLobbiesOptions& options) {
  json filters = json::array();
  for (const auto& filter : options.filters) {
    filters.push_back({{"field", fieldName(filter.field)}, {"op", opName(filter.op)}, {"value", filter.value}});
  }
  json order = json::array();
  for (const auto& entry : options.order) order.push_back({{"field", "created"}, {"asc", entry.asc}});
  json request = {{"count", options.count},
                  {"sampleResults", options.sampleResults},
                  {"filters", std::move(filters)},
                  {"order", std::move(order)}};
  if (options.continuationToken) request["continuationToken"] = *options.continuationToken;
  return request;
}

Lobby LobbyCodec::lobby(const json& object) {
  Lobby lobby;
  lobby.id = text(object, "id");
  if (lobby.id.empty()) invalid("id");
  lobby.name = text(object, "name");
  lobby.maxPlayers = smallInteger(object, "maxPlayers");
  const json& isPrivate = member(object, "isPrivate");
  if (!isPrivate.is_boolean()) invalid("isPrivate");
  lobby.isPrivate = isPrivate.get<bool>();
  lobby.hostId = text(object, "hostId");
  const json& players = member(object, "players");
  if (!players.is_array()) invalid("players");
  for (const auto& player : players) lobby.players.push_back({text(player, "id")});
  lobby.availableSlots = smallInteger(object, "availableSlots");
  lobby.created = time(object, "created");
  lobby.lastUpdated = time(object, "lastUpdated");
  const json& data = member(object, "data");
  if (!data.is_object()) invalid("data");
  for (const auto& [key, entry] : data.items()) {
    lobby.data.emplace(key, DataObject{visibility(entry), text(entry, "value")});
  }
  return lobby;
}

QueryResponse LobbyCodec::queryResponse(const json& object) {
  QueryResponse response;
  const json& results = member(object, "results");
  if (!results.is_array()) invalid("results");
  for (const auto& item : results) response.results.push_back(lobby(item));
  const json& token = member(object, "continuationToken");
  if (token.is_string()) {
    response.continuationToken = token.get<std::string>();
  } else if (!token.is_null()) {
    invalid("continuationToken");
  }
  return response;
}

std::vector<std::string> LobbyCodec::lobbyIds(const json& object) {
  const json& ids = member(object, "lobbyIds");
  if (!ids.is_array()) invalid("lobbyIds");
  std::vector<std::string> out;
  for (const auto& id : ids) {
    if (!id.is_string()) invalid("lobbyIds");
    out.push_back(id.get<std::string>());
  }
  return out;
}

}  // namespace engine
