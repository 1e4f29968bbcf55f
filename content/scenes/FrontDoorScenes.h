#pragma once
// Registers the front door of the game: scene 0 (loading and consent),
// scene 1 (menu) with its lobby-row template, and the address of the game
// services that the menu and the riding scene talk to.

#include <string>

namespace engine {
class World;
}

namespace Ridcore {

// An empty `servicesUrl` means the default local address.
void RegisterFrontDoorScenes(engine::World& world, const std::string& servicesUrl);

}  // namespace Ridcore
