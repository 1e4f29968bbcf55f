/*
 * Turns the caller's base command into a single image command carrying the sprite.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const {
  UiDrawCommand c = base;
  c.kind = UiDrawKind::Image;
  c.sprite = sprite_;
  out.push_back(std::move(c));
}

}  // namespace engine
