#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text(GameObject& owner) : Graphic(owner) { setColor({0.2f, 0.2f, 0.2f, 1}); }

void Text::AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const {
  if (text_.empty()) return;
  UiDrawCommand c = base;
  c.kind = UiDrawKind::Text;
  c.text = text_;
  // The size is in the canvas's units, like the rectangle: drawn at the
  // scale the corners were placed at, so text keeps to its box on any screen.
  const float width = rectTransform().rect().width;
  const float scale = width > 0 ? glm::length(c.corners[1] - c.corners[0]) / width : 1.0f;
  c.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
  c.alignment = alignment_;
  out.push_back(std::move(c));
}

}  // namespace engine
