#pragma once
// One showroom bike of the carousel, held by value in its list.

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

struct Bike {
  // The showroom model, shown while the carousel stands on this bike.
  engine::Handle<engine::GameObject> bikeObj;
  // Must be unlocked before it can be selected.
  bool needToUnlock = false;
  // Loaded from "bikeUnlocked" + index at the carousel's start; set by an unlock.
  bool isUnlocked = false;
  // Index into the carousel's SubscribePanels: the panel shown while this bike is locked.
  int32_t PanelSelected = 0;
};

}  // namespace Ridcore
