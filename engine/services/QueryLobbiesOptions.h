#pragma once
// A lobby query: page size, filters, order and where to continue, and what
// comes back. Only public, active lobbies are found, and only their public
// data is returned.

#include <optional>
#include <string>
#include <vector>

#include "engine/services/Lobby.h"

namespace engine {

// A lobby field compared with a text value. Numeric fields (all but Name)
// compare as whole numbers, so the value must be one ("0").
struct QueryFilter {
  enum class Field { AvailableSlots, MaxPlayers, PlayerCount, Created, Name };
  enum class Op { EQ, NE, GT, GE, LT, LE };

  Field field = Field::AvailableSlots;
  Op op = Op::GT;
  std::string value;
};

// Creation time, ascending unless asked; ties go by lobby id.
struct QueryOrder {
  enum class Field { Created };

  bool asc = true;
  Field field = Field::Created;
};

struct QueryLobbiesOptions {
  // Not an aggregate, for the reason given in CreateLobbyOptions.h.
  QueryLobbiesOptions() = default;

  // 1 to 100.
  int count = 10;
  // Random sampling is not offered; a query with it set fails.
  bool sampleResults = false;
  std::vector<QueryFilter> filters;
  // At most one; none means oldest first.
  std::vector<QueryOrder> order;
  // The token of the previous page's response, to get the next page.
  std::optional<std::string> continuationToken;
};

struct QueryResponse {
  std::vector<Lobby> results;
  // Set when another page may follow; none on the last page.
  std::optional<std::string> continuationToken;
};

}  // namespace engine
