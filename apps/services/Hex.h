#pragma once
// Lowercase hexadecimal text of bytes, and the check for it.

#include <cstddef>
#include <string>
#include <string_view>

namespace services {

class Hex {
 public:
  static std::string encode(const unsigned char* data, std::size_t size);
  // True when `text` is exactly `length` lowercase hex digits.
  static bool isLowercaseHex(std::string_view text, std::size_t length);
};

}  // namespace services
