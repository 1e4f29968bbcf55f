#pragma once
// "CenaPlay", the practice yard the menu's "Treino" button loads by name:
// the bike test stage (a flat ground, a ramp, a wall and one local bike)
// with the options panel and the frame-rate window.

namespace engine {
class World;
}

namespace Ridcore::PracticeScene {

inline constexpr int kBuildIndex = 3;

void Register(engine::World& world);

}  // namespace Ridcore::PracticeScene
