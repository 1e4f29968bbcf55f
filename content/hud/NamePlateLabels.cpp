/*
 * Each LateUpdate goes through the bikes in the world, takes the first child of each name plate
 * and copies that child's UI text into a WorldText on the same object.
 */
#include "content/hud/NamePlateLabels.h"

#include "engine/core/World.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace {
const engine::Vec4 kPlateText{1, 1, 1, 1};
const engine::Vec4 kPlateBacking{0.05f, 0.06f, 0.09f, 0.7f};
}  // namespace

void NamePlateLabels::LateUpdate() {
  for (ControladorDaMoto* bike : world().FindObjectsOfType<ControladorDaMoto>()) {
    const engine::GameObject* plate = bike->NamePlate.get();
    engine::Transform* label = plate ? plate->transform().GetChild(0) : nullptr;
    if (!label) continue;
    engine::GameObject& object = label->gameObject();
    auto* world3d = object.GetComponent<engine::WorldText>();
    // The WorldText is added the first time a label is seen and reused afterwards, so bikes that
    // appear during play need no separate set-up.
    if (!world3d) {
      world3d = &object.AddComponent<engine::WorldText>();
      world3d->color = kPlateText;
      world3d->backgroundColor = kPlateBacking;
      world3d->height = 0.45f;
    }
    const auto* text = object.GetComponent<engine::Text>();
    if (text) world3d->text = text->text();
  }
}

}  // namespace Ridcore
