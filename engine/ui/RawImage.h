#pragma once
// A texture shown directly, through a uv rectangle (whole texture by default).

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

class RawImage : public Graphic {
 public:
  explicit RawImage(GameObject& owner) : Graphic(owner) {}

  const TextureRef& texture() const { return texture_; }
  void setTexture(TextureRef texture) { texture_ = std::move(texture); }
  Rect uvRect() const { return uvRect_; }
  void setUvRect(Rect uv) { uvRect_ = uv; }

  void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const override;

 private:
  TextureRef texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
