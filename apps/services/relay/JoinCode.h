#pragma once
// Relay join codes: 6 characters from an alphabet without look-alikes
// (no 0/O, 1/I/L), drawn uniformly from the CSPRNG: 31^6, about 8.9e8, codes.

#include <string>
#include <string_view>

namespace services {

class JoinCode {
 public:
  static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  static constexpr std::size_t kLength = 6;

  static std::string generate();
  static bool isWellFormed(std::string_view text);
};

}  // namespace services
