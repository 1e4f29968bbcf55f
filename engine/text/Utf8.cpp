/*
 * Walks UTF-8 text one unit at a time: next measures and judges the unit at a position, and the
 * public functions check, count, convert or cut by its result. They advance by the returned
 * length, which is at least 1 even for ill-formed bytes, so their loops end. next reads its lead
 * byte unchecked, so the position must lie inside the text.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine::Utf8 {
namespace {

struct Unit {
  std::size_t length;  // bytes taken from the text
  bool valid;
  bool supplementary;  // above U+FFFF: two UTF-16 code units
};

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The next character at `pos`, or the maximal ill-formed subsequence there.
// Allowed second bytes narrow for E0, ED, F0 and F4 (no overlongs, no
// surrogates, nothing above U+10FFFF).
Unit next(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {1, true, false};

  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // 80..BF cannot lead, C0 and C1 could only start overlongs, and F5 and above would pass
    // U+10FFFF.
    return {1, false, false};
  }

  const std::size_t available = text.size() - pos;
  // The size test must come first, since byte() checks no bounds.
  if (available < 2 || byte(1) < low || byte(1) > high) return {1, false, false};
  for (std::size_t i = 2; i < length; ++i) {
    // Stops before the offending byte, so it starts the next unit: E2 82 41 gives an ill-formed
    // unit of 2, then "A".
    if (i >= available || !isContinuation(byte(i))) return {i, false, false};
  }
  return {length, true, length == 4};
}

}  // namespace

bool isValid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Unit unit = next(text, pos);
    if (!unit.valid) return false;
    pos += unit.length;
  }
  return true;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Unit unit = next(text, pos);
    units += unit.supplementary ? 2 : 1;
    pos += unit.length;
  }
  return units;
}

std::u16string utf16Units(std::string_view text) {
  std::u16string units;
  // Enough for any input: no unit yields more code units than it has bytes.
  units.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Unit unit = next(text, pos);
    char32_t cp = kReplacement;
    if (unit.valid) {
      // The lead byte keeps 7, 5, 4 or 3 payload bits; each continuation 6.
      static constexpr std::uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
      cp = static_cast<std::uint8_t>(text[pos]) & kLeadMask[unit.length];
      for (std::size_t i = 1; i < unit.length; ++i) cp = (cp << 6) | (static_cast<std::uint8_t>(text[pos + i]) & 0x3F);
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200, giving D83D DE00.
      cp -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
    pos += unit.length;
  }
  return units;
}

std::string_view truncateBytes(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = next(text, end).length;
    // With "aé" (61 C3 A9) and maxBytes 2, é would end at 3, so only "a" is kept.
    if (end + length > maxBytes) break;
    end += length;
  }
  return text.substr(0, end);
}

}  // namespace engine::Utf8
