/*
 * Sets a dark grey default colour and adds the label's text fields to a copy of the base draw
 * command; empty text emits nothing.
 */
#include "engine/ui/Text.h"

namespace engine {

Text::Text(GameObject& owner) : Graphic(owner) { setColor({0.2f, 0.2f, 0.2f, 1}); }

void Text::AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const {
  if (text_.empty()) return;
  UiDrawCommand c = base;
  c.kind = UiDrawKind::Text;
  c.text = text_;
  c.fontSize = fontSize_;
  c.alignment = alignment_;
  out.push_back(std::move(c));
}

}  // namespace engine
