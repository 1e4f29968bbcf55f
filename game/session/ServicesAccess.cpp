/*
 * Keeps one settings and client pair in the World's statics. ConfigureServices can change the
 * settings until the first ServicesOf call builds the client from them.
 */
#include "game/session/ServicesAccess.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"

namespace Ridcore {

namespace {

struct ServicesHolder {
  engine::ServicesSettings settings;
  std::unique_ptr<engine::Services> services;
};

}  // namespace

void ConfigureServices(engine::World& world, engine::ServicesSettings settings) {
  ServicesHolder& holder = world.statics<ServicesHolder>();
  if (holder.services) {
    world.log().warning("Services already in use; the new address applies from the next start");
    return;
  }
  // An empty address is replaced by the default before the settings are stored.
  if (settings.url.empty()) settings.url = engine::kDefaultServicesUrl;
  holder.settings = std::move(settings);
}

engine::Services& ServicesOf(engine::World& world) {
  ServicesHolder& holder = world.statics<ServicesHolder>();
  // If ConfigureServices never ran, the client is built from default-constructed settings.
  if (!holder.services) {
    holder.services = std::make_unique<engine::Services>(world, engine::Prefs(world), holder.settings);
  }
  return *holder.services;
}

}  // namespace Ridcore
