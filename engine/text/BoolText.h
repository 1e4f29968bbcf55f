#pragma once
// The one text form of a boolean in this project's logs and messages.

#include <string_view>

namespace engine {

constexpr std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace engine
