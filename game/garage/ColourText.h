#pragma once
// The text forms of a colour: "RGBA(r, g, b, a)" with three decimals for the
// log, and "r,g,b,a" for the preferences store (read back with a check).

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace Ridcore::ColourText {

// "RGBA(1.000, 0.500, 0.000, 1.000)", whatever the locale.
std::string display(const engine::Vec4& colour);
std::string stored(const engine::Vec4& colour);
// Four numbers in 0..1 separated by commas, or none.
std::optional<engine::Vec4> parse(std::string_view text);

}  // namespace Ridcore::ColourText
