/*
 * Copies the caller's base command and adds the texture and its uv rectangle.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const {
  UiDrawCommand c = base;
  c.kind = UiDrawKind::RawImage;
  c.texture = texture_;
  c.uvRect = uvRect_;
  out.push_back(std::move(c));
}

}  // namespace engine
