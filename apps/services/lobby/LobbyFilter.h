#pragma once
// One condition of a lobby query: a field compared with a value.
// Numeric fields compare as integers, the name compares byte-wise.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "apps/services/lobby/LobbyRecord.h"

namespace services {

struct LobbyFilter {
  enum class Field { AvailableSlots, MaxPlayers, PlayerCount, Created, Name };
  enum class Op { EQ, NE, GT, GE, LT, LE };

  Field field = Field::AvailableSlots;
  Op op = Op::GT;
  // The value for numeric fields (parsed once) and for the name.
  int64_t number = 0;
  std::string text;

  bool matches(const LobbyRecord& lobby) const;

  static std::optional<Field> parseField(std::string_view name);
  static std::optional<Op> parseOp(std::string_view name);
  static bool isNumeric(Field field) { return field != Field::Name; }
};

}  // namespace services
