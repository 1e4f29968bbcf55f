#pragma once
// The look of the quad on its template's objects: a sturdy dark frame with
// the engine and exhaust, bodywork in the paint colour (nose, fenders over
// all four wheels, tail), a seat, black racks front and back, two
// headlights and a tail light on the root; the bar with its grips and
// instrument pod on the handlebar object; and on each wheel object a fat
// knobbly tyre round a rim with a hub and spokes (they show the wheel turn).
// Parts of one material are merged, so the quad draws in a few calls.
//
// Geometry: the root's origin midway between the axles, `axleBelowRoot`
// above the axles at rest; wheels `track` apart, axles `wheelbase` apart.

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::QuadModel {

struct Shape {
  float wheelRadius = 0.3f;
  float tyreWidth = 0.24f;
  float track = 1.04f;
  float wheelbase = 1.25f;
  float axleBelowRoot = 0.07f;
};

struct Paint {
  engine::Vec4 body{0.95f, 0.45f, 0.05f, 1};
  engine::Vec4 frame{0.12f, 0.12f, 0.13f, 1};
  engine::Vec4 seat{0.06f, 0.06f, 0.07f, 1};
  engine::Vec4 rim{0.78f, 0.78f, 0.8f, 1};
};

// Body and lamps on `root`, the bar on `handlebar` (its origin where the bar
// meets the stem).
void DressBody(engine::World& world, engine::GameObject& root, engine::GameObject& handlebar, const Paint& paint,
               const Shape& shape);
// One wheel on `wheel` (its origin the wheel's centre, its axle the x axis).
void DressWheel(engine::World& world, engine::GameObject& wheel, const Paint& paint, const Shape& shape);

}  // namespace Ridcore::QuadModel
