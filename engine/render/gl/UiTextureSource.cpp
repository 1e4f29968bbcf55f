/*
 * Describes a texture for UI drawing, identified by its address and revision, with repeat turned
 * off; a null texture yields a default record.
 */
#include "engine/render/gl/UiTextureSource.h"

#include "engine/render/Texture.h"

namespace engine {

TextureSource uiTextureSource(const std::shared_ptr<const Texture>& texture) {
  TextureSource s;
  if (!texture) return s;
  s.key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(texture.get()));
  s.revision = texture->revision();
  s.owner = texture;
  s.width = texture->width();
  s.height = texture->height();
  s.rgba = texture->pixels();
  s.repeat = false;
  return s;
}

}  // namespace engine
