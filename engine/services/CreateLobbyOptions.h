#pragma once
// What a new lobby holds besides its name and size.

#include <map>
#include <string>

#include "engine/services/Lobby.h"

namespace engine {

struct CreateLobbyOptions {
  // Declared so the record is not an aggregate: g++ 12 corrupts aggregate
  // temporaries holding a map inside a co_await expression, such as
  // `co_await lobbies.CreateLobby(name, 5)` with its default options.
  CreateLobbyOptions() = default;

  // A private lobby stays out of queries and refuses joins by id.
  bool isPrivate = false;
  std::map<std::string, DataObject> data;
};

}  // namespace engine
