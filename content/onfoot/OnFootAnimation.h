#pragma once
// The walking character's animator controller, made once per World: float
// parameters "Speed", "H", "V", bools "Jump", "Grounded", "Fly", "Aim"; states
// "Idle", "Walk", "Run", "Sprint" (by "Speed"), "Jump", "Fly" and "Aim" with
// clips of the same names posing the rider's skeleton standing.
//
// Root motion, per state:
//  - Idle, Walk, Run, Sprint: forward velocity from "Speed" (the walk comes
//    from the animation; the behaviour only turns the body);
//  - Jump: the same forward velocity, so the body's horizontal speed is
//    replaced every physics step and the air push acts for its own step
//    only, on top of it, instead of piling up over the flight;
//  - Fly: a zero velocity, so each step's fly push starts from rest (with
//    gravity off the hook zeroes the vertical speed too) and moves the body
//    by one step's worth of push, never doubled by an animation;
//  - Aim: a zero velocity (the character stands while aiming).

#include <memory>

namespace engine {
class AnimatorController;
class World;
}  // namespace engine

namespace Ridcore::OnFootAnimation {

inline constexpr float kWalkMetresPerSpeed = 3.0f;
inline constexpr float kRunMetresPerSpeed = 4.0f;
inline constexpr float kSprintMetresPerSpeed = 3.5f;

std::shared_ptr<const engine::AnimatorController> Controller(engine::World& world);

}  // namespace Ridcore::OnFootAnimation
