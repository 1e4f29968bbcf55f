#pragma once
// The World the window smoke test shows. Scene and UI are built in separate
// files: the rendering model's and the UI's headers cannot share one file.

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {
class World;
class Light;
}  // namespace engine

namespace engine::testing {

// A main camera at (2, 8, -4) looking at the box, a sun shining along
// (0.4, -1, 0.6) with soft shadows, a red unit box standing on the origin
// and a grey 12 x 12 ground whose top is at y = 0.
Light& buildLitBoxScene(World& world);

// An overlay canvas with a blue panel (centre, size in screen pixels) and a
// white 28 px text "Olá, ação!" centred in it.
void buildHud(World& world, Vec2 panelCentre, Vec2 panelSize);

// A GUI window "FPS" (id 7) at (400, 20, 200, 80) in GUI coordinates with a
// label and a 20 px high drag handle along its top; returns where the GUI
// keeps it.
const Rect& addFrameRateWindow(World& world);

}  // namespace engine::testing
