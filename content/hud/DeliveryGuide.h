#pragma once
// Points the destination marker at the delivery's shown GPS beacon, for the
// locally ridden bike: while a beacon is shown the marker follows it, while
// none is the marker is switched off and hidden.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class LocationMarker;
class ProximityActivator;

class DeliveryGuide : public engine::Behaviour {
 public:
  explicit DeliveryGuide(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<ProximityActivator> deliveries;
  engine::Handle<LocationMarker> marker;

 protected:
  void Update() override;
};

}  // namespace Ridcore
