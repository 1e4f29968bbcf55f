#pragma once
// The shortest text that reads back as the same float ("0.5", "0.1", "12"),
// independent of the locale: how the session components write numbers to the log.

#include <charconv>
#include <string>

namespace Ridcore {

inline std::string ShortNumber(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace Ridcore
