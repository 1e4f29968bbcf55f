/*
 * Renders the top-down map once, in Start, into the RawImage, with the corner, side and pixel size
 * set by then; later changes to those fields have no effect.
 */
#include "content/hud/MinimapPicture.h"

#include "content/hud/RidingHud.h"
#include "engine/core/World.h"
#include "engine/net/NetworkObject.h"
#include "engine/render/Texture.h"
#include "engine/render/TopDownMap.h"
#include "engine/ui/RawImage.h"

namespace Ridcore {

namespace {
// Spawned objects (bikes) and the delivery beacons move or come and go: not map features.
bool LeftOffTheMap(const engine::GameObject& object) {
  // Parents are checked too, since a mesh can sit on an untagged child: a beacon's column hangs
  // below the object that carries the tag.
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<engine::NetworkObject>()) return true;
    if (t->gameObject().tag().rfind(RidingHud::kGpsTagPrefix, 0) == 0) return true;
  }
  return false;
}
}  // namespace

void MinimapPicture::Start() {
  engine::RawImage* image = picture.get();
  if (!image) return;
  engine::TopDownMapSettings settings;
  settings.worldMin = worldCorner;
  settings.worldSize = {worldSide, worldSide};
  settings.width = pixels;
  settings.height = pixels;
  settings.exclude = LeftOffTheMap;
  image->setTexture(engine::TopDownMap::Render(world(), settings));
}

}  // namespace Ridcore
