#pragma once
// Scene 2, riding: where every session runs. It holds
//  - the session component (OrvaneRelay) and its loading screen, tagged
//    "LoadingScreen" and hidden until an online start shows it;
//  - the network manager with its transport on its own object, tagged
//    "MultiplayerObj" (the offline start finds the transport by that tag);
//    each client's player object is a spawner (kSpawnerTemplate), so every
//    client owns one and asks for its bike through it;
//  - the spawn points, tagged "Spawner";
//  - the city (content/city/City.h: ground, streets, buildings, places and
//    daylight), the main camera with the chase camera, the chat panel and
//    the scene's on-screen controls (joystick, brake, left, right).
// Register adds the spawner template, gives each bike template the list of
// parts that only its owner's copy keeps, and registers the scene; it runs
// after the bike templates are registered (MotoTemplates::Register).

#include "content/BikeHud.h"
#include "content/city/City.h"
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/common/SceneIds.h"

namespace engine {
class World;
}

namespace Ridcore::RidingScene {

inline constexpr int kBuildIndex = SceneIds::kRiding;
inline constexpr const char* kName = SceneIds::kRidingByName;

// The network template of each client's spawner.
inline constexpr const char* kSpawnerTemplate = "JogadorSpawner";

// Object names in the scene.
inline constexpr const char* kSessionObject = "Sessao";
inline constexpr const char* kNetworkObject = "NetworkManager";
inline constexpr const char* kLoadingScreen = "TelaDeCarregamento";
inline constexpr const char* kGround = City::kGround;
inline constexpr const char* kBrakeButton = BikeHud::kBrakeButton;
inline constexpr const char* kLeftButton = BikeHud::kLeftButton;
inline constexpr const char* kRightButton = BikeHud::kRightButton;
inline constexpr const char* kJoystickArea = BikeHud::kJoystickArea;

// The bike templates, indexed by the bike id stored under "IdBike".
const std::vector<std::string>& Prefabs();
// Where the spawn points are (each faces +z), in the order the scene makes them.
const std::vector<engine::Vec3>& SpawnPoints();

void Register(engine::World& world);
void Build(engine::World& world);

}  // namespace Ridcore::RidingScene
