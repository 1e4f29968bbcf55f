#pragma once
// A text label drawn in the 3D view at its object's position, turned with
// the object (a name plate floating over a rider): its face is seen from
// behind the object's forward axis, reading left to right along the
// object's right axis, centred on the object.
//
// It is `height` world units tall near the camera and never drawn smaller
// than `minPixelHeight` screen pixels, so a far label stays readable. It is
// hidden by what stands in front of it, and not drawn at all for a camera
// it is behind. An optional backing quad keeps it readable on any scene.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class WorldText : public Behaviour {
 public:
  explicit WorldText(GameObject& owner) : Behaviour(owner) {}

  std::string text;  // UTF-8, shown as is
  Vec4 color{1, 1, 1, 1};
  // Drawn behind the text when its alpha is above zero.
  Vec4 backgroundColor{0, 0, 0, 0};
  // World units of one line of text.
  float height = 0.4f;
  float minPixelHeight = 18;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
