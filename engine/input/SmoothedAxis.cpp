/*
 * Moves a value toward its key target at a limited rate.
 */
#include "engine/input/SmoothedAxis.h"

#include "engine/math/Math.h"

namespace engine {

void SmoothedAxis::update(float target, float dt) {
  raw_ = target;
  if (target != 0) {
    // With snap, reversing from 0.8 toward -1 restarts at 0.
    if (settings_.snap && value_ != 0 && (value_ > 0) != (target > 0)) value_ = 0;
    value_ = math::MoveTowards(value_, target, settings_.sensitivity * dt);
  } else {
    value_ = math::MoveTowards(value_, 0, settings_.gravity * dt);
  }
}

}  // namespace engine
