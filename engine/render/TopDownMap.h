#pragma once
// A map picture of a World seen from straight above: every visible mesh's
// triangles flattened onto the ground plane and filled with their
// material's colour, the highest surface winning where they overlap (a roof
// over the street under it). Meant for a minimap's picture, made once when
// the scene is built.

#include <functional>
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Texture;
class World;

struct TopDownMapSettings {
  // World x/z covered: the picture's left-bottom corner and its size.
  Vec2 worldMin{-250, -250};
  Vec2 worldSize{500, 500};
  int width = 512;
  int height = 512;
  Vec4 background{0.1f, 0.12f, 0.1f, 1};
  // Objects to leave out (bikes, markers); every renderer counts when empty.
  std::function<bool(const GameObject&)> exclude;
};

class TopDownMap {
 public:
  // Picture x grows with world x and picture y (rows bottom to top) with world z.
  static std::shared_ptr<Texture> Render(World& world, const TopDownMapSettings& settings);
};

}  // namespace engine
