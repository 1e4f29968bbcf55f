/*
 * Both functions use the same CultureSlot in the World's statics; its initializer gives "pt-BR"
 * until SetCurrentCulture replaces it.
 */
#include "engine/text/CurrentCulture.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {
struct CultureSlot {
  Culture culture{"pt-BR"};
};
}  // namespace

const Culture& CurrentCulture(World& world) { return world.statics<CultureSlot>().culture; }

void SetCurrentCulture(World& world, Culture culture) { world.statics<CultureSlot>().culture = std::move(culture); }

}  // namespace engine
