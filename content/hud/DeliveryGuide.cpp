/*
 * Each Update takes the first GPS object active in the hierarchy and the locally owned bike, and
 * hands both to the marker; if either is missing the marker is turned off.
 */
#include "content/hud/DeliveryGuide.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/city/LocationMarker.h"
#include "game/city/ProximityActivator.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

void DeliveryGuide::Update() {
  LocationMarker* guide = marker.get();
  const ProximityActivator* activities = deliveries.get();
  if (!guide || !activities) return;
  engine::GameObject* beacon = nullptr;
  for (const auto& gps : activities->gpsObjects) {
    if (gps && gps->activeInHierarchy()) {
      beacon = gps.get();
      break;
    }
  }
  ControladorDaMoto* bike = findLocallyOwned<ControladorDaMoto>(world());
  if (!beacon || !bike) {
    // This disables the marker component and not its object, so a guide on the same object keeps
    // updating and can enable it again.
    guide->setEnabled(false);
    if (engine::Image* image = guide->markerImage.get()) image->gameObject().SetActive(false);
    return;
  }
  guide->target.reset(&beacon->transform());
  guide->players = {engine::Handle<engine::Transform>(&bike->transform())};
  guide->setEnabled(true);
}

}  // namespace Ridcore
