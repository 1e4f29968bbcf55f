#pragma once
// The lobby calls' request bodies, parsed and validated.
//
// Limits: name 1..64 UTF-16 units of well-formed UTF-8 without control
// characters; 1..100 maximum players; up to 20 data entries with keys of
// 1..64 characters [A-Za-z0-9_.-] and values of up to 2048 bytes of UTF-8;
// query pages of 1..100 lobbies with up to 10 filters and one order.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/services/lobby/ContinuationToken.h"
#include "apps/services/lobby/LobbyFilter.h"
#include "apps/services/lobby/LobbyRecord.h"

namespace services {

struct CreateLobbyRequest {
  std::string name;
  int maxPlayers = 0;
  bool isPrivate = false;
  std::map<std::string, DataEntry> data;

  // {"name": str, "maxPlayers": int, "isPrivate"?: bool,
  //  "data"?: {key: {"value": str, "visibility"?: "public"|"member"|"private"}}}
  static CreateLobbyRequest parse(const nlohmann::json& body);
};

struct QueryRequest {
  std::size_t count = 10;
  std::vector<LobbyFilter> filters;
  bool descending = false;
  std::optional<ContinuationToken> continuation;

  // {"count"?: int, "sampleResults"?: false,
  //  "filters"?: [{"field": str, "op": "EQ"|"NE"|"GT"|"GE"|"LT"|"LE", "value": str}],
  //  "order"?: [{"field": "created", "asc"?: bool}], "continuationToken"?: str|null}
  static QueryRequest parse(const nlohmann::json& body);
};

struct LobbyLimits {
  static constexpr std::size_t kMaxNameUnits = 64;
  static constexpr int kMaxPlayers = 100;
  static constexpr std::size_t kMaxDataEntries = 20;
  static constexpr std::size_t kMaxDataKeyBytes = 64;
  static constexpr std::size_t kMaxDataValueBytes = 2048;
  static constexpr std::size_t kMaxPageSize = 100;
  static constexpr std::size_t kMaxFilters = 10;
  static constexpr std::size_t kMaxFilterValueBytes = 128;
};

std::optional<Visibility> ParseVisibility(std::string_view name);
const char* VisibilityName(Visibility visibility);

}  // namespace services
