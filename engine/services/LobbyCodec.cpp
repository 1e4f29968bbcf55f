/*
 * Maps between the lobby records and the service's JSON. The request builders write what the
 * options hold without checking ranges, leaving refusals to the service, while the readers check
 * fields as they store them and stop at the first bad one. lobby() reads both single answers and
 * the items of a query page, so a change to it affects creating, joining and querying alike.
 */
#include "engine/services/LobbyCodec.h"

#include "engine/services/AnswerReader.h"
#include "engine/services/LobbyServiceException.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr AnswerReader<LobbyServiceException> kAnswer{"lobby service"};

int smallInteger(const json& object, const char* key) {
  const int64_t value = kAnswer.integer(object, key);
  // Checked while still 64 bits wide: narrowed to a 32-bit int, 4294967301 would become 5 and pass
  // as a plausible count.
  if (value < -1'000'000 || value > 1'000'000) kAnswer.invalid(key);
  return static_cast<int>(value);
}

std::chrono::system_clock::time_point time(const json& object, const char* key) {
  // The number counts milliseconds from the clock's epoch: 1500 is 1.5 seconds after it.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(kAnswer.integer(object, key)));
}

const char* visibilityName(DataVisibility visibility) {
  // The words must match those visibility() reads back. With no default label, compilers can warn
  // when a new enumerator is left out.
  switch (visibility) {
    case DataVisibility::Public: return "public";
    case DataVisibility::Member: return "member";
    case DataVisibility::Private: return "private";
  }
  return "public";
}

DataVisibility visibility(const json& entry) {
  const std::string name = kAnswer.text(entry, "visibility");
  if (name == "public") return DataVisibility::Public;
  if (name == "member") return DataVisibility::Member;
  if (name == "private") return DataVisibility::Private;
  // An unknown word is refused rather than mapped to a default, which could misstate who may read
  // the entry. invalid() has to throw, as there is no value to return.
  kAnswer.invalid("visibility");
}

const char* fieldName(QueryFilter::Field field) {
  switch (field) {
    case QueryFilter::Field::AvailableSlots: return "availableSlots";
    case QueryFilter::Field::MaxPlayers: return "maxPlayers";
    case QueryFilter::Field::PlayerCount: return "playerCount";
    case QueryFilter::Field::Created: return "created";
    case QueryFilter::Field::Name: return "name";
  }
  // Reached only by a value that is none of the enumerators.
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
  // Starts as an object so that a lobby without data sends {} and not null.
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
  // The name is fixed because Created is the sole QueryOrder field; a second one would need a
  // mapping like fieldName.
  for (const auto& entry : options.order) order.push_back({{"field", "created"}, {"asc", entry.asc}});
  json request = {{"count", options.count},
                  {"sampleResults", options.sampleResults},
                  {"filters", std::move(filters)},
                  {"order", std::move(order)}};
  // Without a token the key is left out altogether, not sent as null.
  if (options.continuationToken) request["continuationToken"] = *options.continuationToken;
  return request;
}

Lobby LobbyCodec::lobby(const json& object) {
  Lobby lobby;
  lobby.id = kAnswer.text(object, "id");
  // Later calls address the lobby by this id in their paths, so an empty one would be useless to
  // the caller.
  if (lobby.id.empty()) kAnswer.invalid("id");
  lobby.name = kAnswer.text(object, "name");
  lobby.maxPlayers = smallInteger(object, "maxPlayers");
  lobby.isPrivate = kAnswer.boolean(object, "isPrivate");
  lobby.hostId = kAnswer.text(object, "hostId");
  const json& players = kAnswer.member(object, "players");
  if (!players.is_array()) kAnswer.invalid("players");
  for (const auto& player : players) lobby.players.push_back({kAnswer.text(player, "id")});
  lobby.availableSlots = smallInteger(object, "availableSlots");
  lobby.created = time(object, "created");
  lobby.lastUpdated = time(object, "lastUpdated");
  const json& data = kAnswer.member(object, "data");
  if (!data.is_object()) kAnswer.invalid("data");
  for (const auto& [key, entry] : data.items()) {
    lobby.data.emplace(key, DataObject{visibility(entry), kAnswer.text(entry, "value")});
  }
  return lobby;
}

QueryResponse LobbyCodec::queryResponse(const json& object) {
  QueryResponse response;
  const json& results = kAnswer.member(object, "results");
  if (!results.is_array()) kAnswer.invalid("results");
  // One bad lobby throws out of the loop, so the whole page fails rather than coming back short.
  for (const auto& item : results) response.results.push_back(lobby(item));
  const json& token = kAnswer.member(object, "continuationToken");
  // A null token leaves the optional empty, which tells the caller that this was the last page;
  // any other non-text value is refused.
  if (token.is_string()) {
    response.continuationToken = token.get<std::string>();
  } else if (!token.is_null()) {
    kAnswer.invalid("continuationToken");
  }
  return response;
}

std::vector<std::string> LobbyCodec::lobbyIds(const json& object) {
  const json& ids = kAnswer.member(object, "lobbyIds");
  if (!ids.is_array()) kAnswer.invalid("lobbyIds");
  std::vector<std::string> out;
  for (const auto& id : ids) {
    // A single entry that is not text fails the whole list, so the caller never gets a partial
    // one.
    if (!id.is_string()) kAnswer.invalid("lobbyIds");
    out.push_back(id.get<std::string>());
  }
  return out;
}

}  // namespace engine
