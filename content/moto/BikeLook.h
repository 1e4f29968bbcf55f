#pragma once
// The colours of one bike, as data: its template paints its parts from them,
// and so do the menu's showroom models, so a bike looks the same in the
// garage and on the road.

#include "engine/math/Math.h"

namespace Ridcore {

struct BikeLook {
  engine::Vec4 paint;   // frame and bodywork
  engine::Vec4 tyre;
  engine::Vec4 chrome;  // handlebar
  engine::Vec4 jacket;  // the rider's jacket
};

}  // namespace Ridcore
