#pragma once
// A sprite (or a plain colour quad without one) filling its rectangle.

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  explicit Image(GameObject& owner) : Graphic(owner) {}

  const SpriteRef& sprite() const { return sprite_; }
  void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }

  void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const override;

 private:
  SpriteRef sprite_;
};

}  // namespace engine
