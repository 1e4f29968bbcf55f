#pragma once
// Advances the World's playing and fading particle systems once a frame, in
// the animation hook (after Update and the routines), by the game frame time.

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class ParticleSimulation : public WorldSystem {
 public:
  explicit ParticleSimulation(World& world) : world_(world) {}

  void onAnimate(float deltaTime) override;

 private:
  World& world_;
};

}  // namespace engine
