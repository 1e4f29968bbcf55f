#pragma once
// Bytes as lowercase hexadecimal text, as the services send keys and
// connection data.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HexBytes {
 public:
  static std::string encode(std::span<const uint8_t> bytes);
  // None unless `text` is an even number of hex digits (either case).
  static std::optional<std::vector<uint8_t>> decode(std::string_view text);
};

}  // namespace engine
