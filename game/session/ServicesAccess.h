#pragma once
// The World's one game-services client, shared by every scene that signs in
// or talks to the lobbies. It is made on first use from the configured
// settings and the World's preferences store (which keeps the player's
// credentials), and lives as long as the World, so a sign-in carries over
// from the menu to the riding scene.

#include "engine/services/Services.h"
#include "engine/services/ServicesSettings.h"

namespace engine {
class World;
}

namespace Ridcore {

// Sets the address and time-outs of the World's client. Takes effect only
// before the client is first used; later calls are logged and ignored.
void ConfigureServices(engine::World& world, engine::ServicesSettings settings);

// The World's client, made on first use.
engine::Services& ServicesOf(engine::World& world);

}  // namespace Ridcore
