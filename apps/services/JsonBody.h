#pragma once
// Strict reading of a JSON request: the body must parse, be an object and
// hold only known fields of the right types. Every refusal is a
// ServiceError (400) naming the field, never echoing the client's text.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services {

class JsonBody {
 public:
  // Parses a request body; an empty body reads as {}.
  static nlohmann::json parseObject(std::string_view body);

  // Throws unless every key of `object` is one of `allowed`.
  static void onlyFields(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                         std::string_view where);

  // Typed field readers; none when the field is absent or null.
  static std::optional<std::string> text(const nlohmann::json& object, std::string_view key);
  static std::optional<int64_t> integer(const nlohmann::json& object, std::string_view key);
  static std::optional<bool> boolean(const nlohmann::json& object, std::string_view key);
  // Present and an array / object, or none.
  static const nlohmann::json* array(const nlohmann::json& object, std::string_view key);
  static const nlohmann::json* object(const nlohmann::json& object, std::string_view key);
};

}  // namespace services
