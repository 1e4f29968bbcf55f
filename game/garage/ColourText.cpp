/*
 * Formats and reads colours independently of the locale. Both writers share Fixed3; parse accepts
 * only the bare comma form that stored uses, with no spaces around the numbers.
 */
#include "game/garage/ColourText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Ridcore::ColourText {

namespace {

// Three decimals written by hand: printf's decimal point follows the locale.
std::string Fixed3(float value) {
  // Rounding comes before the sign is chosen: 0.5 becomes 500 and reads 0.500, while -0.0004
  // becomes 0 and gets no minus.
  const long thousandths = std::lround(static_cast<double>(value) * 1000.0);
  const long whole = std::labs(thousandths) / 1000;
  const long part = std::labs(thousandths) % 1000;
  char text[40];
  std::snprintf(text, sizeof text, "%s%ld.%03ld", thousandths < 0 ? "-" : "", whole, part);
  return text;
}

}  // namespace

std::string display(const engine::Vec4& c) {
  return "RGBA(" + Fixed3(c.x) + ", " + Fixed3(c.y) + ", " + Fixed3(c.z) + ", " + Fixed3(c.w) + ")";
}

std::string stored(const engine::Vec4& c) {
  return Fixed3(c.x) + "," + Fixed3(c.y) + "," + Fixed3(c.z) + "," + Fixed3(c.w);
}

std::optional<engine::Vec4> parse(std::string_view text) {
  engine::Vec4 colour{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int channel = 0; channel < 4; ++channel) {
    if (channel > 0) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
    float value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // NaN would pass both range comparisons, so the finite test is needed.
    if (error != std::errc() || !std::isfinite(value) || value < 0 || value > 1) return std::nullopt;
    colour[channel] = value;
    at = next;
  }
  // Text left after the fourth number, as in 1,0,0,1,5, voids the whole.
  if (at != end) return std::nullopt;
  return colour;
}

}  // namespace Ridcore::ColourText
