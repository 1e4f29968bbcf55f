/*
 * Looks the label up again every frame and rewrites its text from the slider; a frame without
 * either one changes nothing.
 */
#include "game/sceneutil/TextController.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/text/CurrentCulture.h"
#include "engine/ui/Text.h"

namespace Ridcore {

void TextController::Update() {
  engine::Slider* s = slider.get();
  engine::Text* label = gameObject().GetComponent<engine::Text>();
  if (!s || !label) return;
  label->setText(engine::CurrentCulture(world()).formatGeneral(s->value()));
}

}  // namespace Ridcore
