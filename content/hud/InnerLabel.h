#pragma once
// The font size of the caption a button or text field shows in its child
// label "Texto" (the menus' size is too large for the HUD's small controls).

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Ridcore {

inline void SetInnerFontSize(engine::Component& element, int size) {
  engine::Transform* label = element.transform().Find("Texto");
  engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
  if (text) text->setFontSize(size);
}

}  // namespace Ridcore
