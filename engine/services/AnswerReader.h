#pragma once
// Strict reading of a service's JSON answer (internal to engine/services):
// a missing or mistyped field throws the service's failure kind E with
// reason InvalidResponse, naming the field. Fields not asked for are ignored.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/ServicesException.h"

namespace engine {

template <class E>
struct AnswerReader {
  const char* service;  // as the messages name it: "lobby service"

  [[noreturn]] void invalid(const char* what) const {
    throw E(ServicesErrorReason::InvalidResponse,
            std::string("The ") + service + " sent an answer without a valid " + what + ".");
  }
  const nlohmann::json& member(const nlohmann::json& object, const char* key) const {
    if (!object.is_object()) invalid(key);
    auto it = object.find(key);
    if (it == object.end()) invalid(key);
    return *it;
  }
  std::string text(const nlohmann::json& object, const char* key) const {
    const nlohmann::json& value = member(object, key);
    if (!value.is_string()) invalid(key);
    return value.get<std::string>();
  }
  int64_t integer(const nlohmann::json& object, const char* key) const {
    const nlohmann::json& value = member(object, key);
    if (!value.is_number_integer()) invalid(key);
    return value.get<int64_t>();
  }
  bool boolean(const nlohmann::json& object, const char* key) const {
    const nlohmann::json& value = member(object, key);
    if (!value.is_boolean()) invalid(key);
    return value.get<bool>();
  }
};

}  // namespace engine
