#pragma once
// A stored preference: an int, a float or a UTF-8 string.

#include <string>
#include <variant>

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;

}  // namespace engine
