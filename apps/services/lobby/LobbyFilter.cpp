/*
 * Evaluates one query condition against a lobby and maps the wire names of fields and operators to
 * their enums. The field decides which operand counts: the name is compared with text, the others
 * with number.
 */
#include "apps/services/lobby/LobbyFilter.h"

#include <compare>

namespace services {

namespace {

// The three-way result is compared with zero, so one template serves integers and strings. With
// left 3, right 2 and GT the order is greater, which gives true.
template <class T>
bool compare(const T& left, LobbyFilter::Op op, const T& right) {
  const auto order = left <=> right;
  switch (op) {
    case LobbyFilter::Op::EQ: return order == 0;
    case LobbyFilter::Op::NE: return order != 0;
    case LobbyFilter::Op::GT: return order > 0;
    case LobbyFilter::Op::GE: return order >= 0;
    case LobbyFilter::Op::LT: return order < 0;
    case LobbyFilter::Op::LE: return order <= 0;
  }
  return false;
}

}  // namespace

// The explicit type widens int fields such as maxPlayers to the 64 bits of the parsed number. Both
// operands need one type.
bool LobbyFilter::matches(const LobbyRecord& lobby) const {
  switch (field) {
    case Field::AvailableSlots: return compare<int64_t>(lobby.availableSlots(), op, number);
    case Field::MaxPlayers: return compare<int64_t>(lobby.maxPlayers, op, number);
    case Field::PlayerCount: return compare<int64_t>(static_cast<int64_t>(lobby.players.size()), op, number);
    case Field::Created: return compare<int64_t>(lobby.createdMs, op, number);
    case Field::Name: return compare<std::string_view>(lobby.name, op, text);
  }
  return false;
}

// Names match exactly and with case; an unknown one gives none, which the request parser turns
// into an invalid argument.
std::optional<LobbyFilter::Field> LobbyFilter::parseField(std::string_view name) {
  if (name == "availableSlots") return Field::AvailableSlots;
  if (name == "maxPlayers") return Field::MaxPlayers;
  if (name == "playerCount") return Field::PlayerCount;
  if (name == "created") return Field::Created;
  if (name == "name") return Field::Name;
  return std::nullopt;
}

std::optional<LobbyFilter::Op> LobbyFilter::parseOp(std::string_view name) {
  if (name == "EQ") return Op::EQ;
  if (name == "NE") return Op::NE;
  if (name == "GT") return Op::GT;
  if (name == "GE") return Op::GE;
  if (name == "LT") return Op::LT;
  if (name == "LE") return Op::LE;
  return std::nullopt;
}

}  // namespace services
