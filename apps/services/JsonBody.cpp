/*
 * Reads typed values out of a parsed JSON object and throws ServiceError when a value has the
 * wrong type. parseObject gives the object, onlyFields refuses unexpected keys, and the typed
 * readers share field() to look a key up and wrongType() to build the refusal. The readers do not
 * notice unknown keys, so a caller that wants them refused must run onlyFields as well.
 */
#include "apps/services/JsonBody.h"

#include <algorithm>
#include <limits>

#include "apps/services/ServiceError.h"

namespace services {

namespace {

// Folds an explicit null into a missing key, so the readers treat both as not given. The pointer
// refers into `object` and is valid no longer than it.
const nlohmann::json* field(const nlohmann::json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

ServiceError wrongType(std::string_view key, std::string_view type) {
  return ServiceError::invalidArgument("Field \"" + std::string(key) + "\" must be " + std::string(type) + ".");
}

}  // namespace

nlohmann::json JsonBody::parseObject(std::string_view body) {
  if (body.empty()) return nlohmann::json::object();
  // With exceptions off, a syntax error comes back as a discarded value, which is tested before
  // the type.
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) throw ServiceError::malformedRequest("The body is not valid JSON.");
  if (!parsed.is_object()) throw ServiceError::malformedRequest("The body must be a JSON object.");
  return parsed;
}

void JsonBody::onlyFields(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                          std::string_view where) {
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      // Known names only in the message: the unknown one is client text.
      throw ServiceError::invalidArgument("Unknown field in " + std::string(where) + ".");
    }
  }
}

std::optional<std::string> JsonBody::text(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw wrongType(key, "a string");
  return value->get<std::string>();
}

std::optional<int64_t> JsonBody::integer(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = field(object, key);
  if (!value) return std::nullopt;
  // The parser stores non-negative integers as unsigned, and is_number_integer() is true for those
  // too. Taking them first lets 9223372036854775808 be refused, where get<int64_t>() would turn it
  // negative.
  if (value->is_number_unsigned()) {
    const auto number = value->get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) throw wrongType(key, "an integer");
    return static_cast<int64_t>(number);
  }
  // A number written as 2.0 is a float and is refused here.
  if (!value->is_number_integer()) throw wrongType(key, "an integer");
  return value->get<int64_t>();
}

std::optional<bool> JsonBody::boolean(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) throw wrongType(key, "true or false");
  return value->get<bool>();
}

const nlohmann::json* JsonBody::array(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = field(object, key);
  if (value && !value->is_array()) throw wrongType(key, "an array");
  return value;
}

const nlohmann::json* JsonBody::object(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = field(object, key);
  if (value && !value->is_object()) throw wrongType(key, "an object");
  return value;
}

}  // namespace services
