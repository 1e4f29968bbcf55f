#pragma once
// The riding HUD's respawn button ("Levantar", top centre): shown only while
// this peer's own rider is down; a press puts the rider back on the bike.
// The switch that shows it sits on the canvas, which stays active.

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace Ridcore::RespawnButton {

inline constexpr const char* kButton = "BotaoRespawn";

void Build(engine::World& world, engine::Transform& canvas);

}  // namespace Ridcore::RespawnButton
