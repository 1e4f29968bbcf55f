/*
 * Builds a single upward-facing rectangle in world coordinates and hangs it under the holder,
 * taking the material name, tile size and texture maker from one row chosen by surface kind.
 */
#include "content/look/GroundCover.h"

#include <string>

#include "content/Visuals.h"
#include "content/city/MeshBatch.h"
#include "content/look/SurfaceTextures.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace Ridcore::GroundCover {

void Lay(engine::World& world, engine::GameObject& holder, Surface surface, const engine::Vec2& min,
         const engine::Vec2& max, float y) {
  namespace tex = SurfaceTextures;
  struct Kind {
    const char* material;
    float tile;
    std::shared_ptr<engine::Texture> (*make)(engine::World&);
  };
  // Whatever is neither Asphalt nor Grass gets the concrete row, so a new Surface value needs its
  // own branch here.
  const Kind kind = surface == Surface::Asphalt ? Kind{"cobertura.asfalto", tex::kAsphaltTile, tex::Asphalt}
                    : surface == Surface::Grass ? Kind{"cobertura.grama", tex::kGrassTile, tex::Grass}
                                                : Kind{"cobertura.concreto", tex::kConcreteTile, tex::Concrete};
  MeshBatch top;
  // The y of each Vec2 is world z. With a 6 m tile, a cover 12 m wide shows two repeats.
  top.top({min.x, y, min.y}, {max.x, y, max.y}, kind.tile);
  engine::GameObject& cover = world.CreateGameObject("Cobertura", &holder.transform());
  // The batch is in world space: undo the holder's placement.
  cover.transform().setPosition({0, 0, 0});
  cover.transform().setRotation(engine::math::kIdentity);
  Visuals& visuals = Visuals::Of(world);
  Visuals::Show(cover, top.build(kind.material),
                visuals.textured(kind.material, {1, 1, 1, 1}, [&] { return kind.make(world); }));
  // The renderer is used unchecked, so this has to come after Show.
  cover.GetComponent<engine::MeshRenderer>()->castShadows = false;
}

}  // namespace Ridcore::GroundCover
