#pragma once
// Keeps the name plates of the other riders over their bikes: every frame,
// each plate (the first child of a bike's NamePlate) goes 2.5 above the
// bike's origin, whatever the bike's lean or heading, and turns so its
// forward points away from the follow camera (the text reads straight on).
// The local rider's own bike has no plate. Without a local bike or a follow
// camera the plates are placed but not turned.
//
// It runs late in the frame, after the follow camera has moved, so a plate
// never lags a frame behind the view.

#include "engine/core/Behaviour.h"

namespace Ridcore {

class ShowNames : public engine::Behaviour {
 public:
  explicit ShowNames(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr float kHeight = 2.5f;

 protected:
  void LateUpdate() override;
};

}  // namespace Ridcore
