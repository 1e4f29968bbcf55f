#pragma once
// The form in which bearer tokens are stored: SHA-256 of the token, as hex.
// A leaked store therefore gives no usable token.

#include <string>
#include <string_view>

namespace services {

class TokenHash {
 public:
  static std::string of(std::string_view token);
};

}  // namespace services
