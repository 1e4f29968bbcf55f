/*
 * Alternates two lamps on a timer, with show as the one place that changes materials, light and
 * lit_.
 */
#include "game/moto/SirenFlasher.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace Ridcore {

void SirenFlasher::OnEnable() {
  elapsed_ = 0;
  show(0);
}

void SirenFlasher::OnDisable() { show(-1); }

void SirenFlasher::Update() {
  elapsed_ += world().time().deltaTime();
  // A period of 0 or less stops the alternation and keeps fmod from dividing by zero.
  if (period <= 0 || elapsed_ < period) return;
  // Carries the remainder over so the rhythm does not drift: 0.27 s at period 0.25 leaves 0.02. A
  // long frame still switches only once.
  elapsed_ = std::fmod(elapsed_, period);
  show(1 - lit_);
}

// Lights lamp `lit` and darkens the other; -1 darkens both.
void SirenFlasher::show(int lit) {
  // lit_ stays 0 or 1 even when both lamps are dark.
  lit_ = lit < 0 ? 0 : lit;
  for (int i = 0; i < 2; ++i) {
    engine::Material* m = lamps[static_cast<size_t>(i)].material.get();
    if (!m) continue;
    if (i == lit) {
      m->EnableKeyword(engine::Material::kEmissionKeyword);
      m->SetColor(engine::Material::kEmissionColor, lamps[static_cast<size_t>(i)].color);
    } else {
      m->DisableKeyword(engine::Material::kEmissionKeyword);
    }
  }
  if (engine::Light* l = light.get(); l && lit >= 0) l->color = lamps[static_cast<size_t>(lit)].color;
}

}  // namespace Ridcore
