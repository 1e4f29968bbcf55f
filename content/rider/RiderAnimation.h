#pragma once
// The rider's animator controller: parameters "Speed" (float) and
// "isAirborne" (bool); states "OnBike" (clip "MotoIdle"), "IdleToStart"
// (clip "MotoIdleToStart", pulling away), "Reverse" (clip "MotoReverse",
// paddling backwards) and "OffBike". Made once per World and shared.

#include <memory>

namespace engine {
class AnimatorController;
class World;
}  // namespace engine

namespace Ridcore::RiderAnimation {

std::shared_ptr<const engine::AnimatorController> Controller(engine::World& world);

}  // namespace Ridcore::RiderAnimation
