/*
 * Turns bytes into hex text and back, two digits for each byte with the high half first.
 */
#include "engine/services/HexBytes.h"

namespace engine {

namespace {
int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lies outside 0 to 15, so decode can tell a bad character from the digit '0'.
  return -1;
}
}  // namespace

std::string HexBytes::encode(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const uint8_t byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

std::optional<std::vector<uint8_t>> HexBytes::decode(std::string_view text) {
  // An even length also keeps text[i + 1] in range below; empty text passes and gives an empty
  // vector.
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "2f" gives 2 << 4 | 15 = 47.
    out.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return out;
}

}  // namespace engine
