#pragma once
// The game's scenes and templates, registered with a World.

#include <string>

namespace engine {
class World;
}

namespace Ridcore {

struct ContentSettings {
  // Game-services address used by the scenes that start a session.
  std::string servicesUrl;
};

void RegisterGameContent(engine::World& world, const ContentSettings& settings);

}  // namespace Ridcore
