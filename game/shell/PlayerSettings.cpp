/*
 * Keeps the stored render distance and the main camera's far clip in step. A slider change goes
 * through SetRenderDistance, which stores the value before applying it.
 */
#include "game/shell/PlayerSettings.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Camera.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

void PlayerSettings::Start() {
  const float stored = GetRenderDistance();
  if (renderDistanceSlider) renderDistanceSlider->setValue(stored);
  // The stored value may lie outside the present limits. std::clamp needs its upper bound not
  // below its lower, hence the max: limits 100 and 50 give 100.
  ApplyRenderDistance(std::clamp(stored, minRenderDistance, std::max(minRenderDistance, maxRenderDistance)));
}

float PlayerSettings::GetRenderDistance() {
  return engine::Prefs(world()).GetFloat(PrefKeys::kRenderDistance, maxRenderDistance);
}

void PlayerSettings::SetRenderDistance(float value) {
  const float v = value < minRenderDistance ? minRenderDistance : std::min(value, maxRenderDistance);
  engine::Prefs(world()).SetFloat(PrefKeys::kRenderDistance, v);
  ApplyRenderDistance(v);
}

void PlayerSettings::ApplyRenderDistance(float value) {
  if (engine::Camera* camera = engine::Camera::main(world())) camera->farClipPlane = value;
}

}  // namespace Ridcore
