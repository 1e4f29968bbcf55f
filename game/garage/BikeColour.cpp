/*
 * Repaints the locally simulated bike once at start from its stored colour text.
 */
#include "game/garage/BikeColour.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/LocalOwnership.h"
#include "game/garage/ColourText.h"

namespace Ridcore {

void BikeColour::Start() {
  if (!paint || colourKey.empty() || !simulatesHere(gameObject())) return;
  const engine::PlayerPrefs& prefs = engine::Prefs(world());
  // Having no stored colour is a normal case, so the paint stays as it is without the warning a
  // malformed text gets.
  if (!prefs.HasKey(colourKey)) return;
  const std::string text = prefs.GetString(colourKey);
  if (const auto colour = ColourText::parse(text)) {
    paint->setColor(*colour);
  } else {
    world().log().warning("Cor guardada inválida em '" + colourKey + "': " + text);
  }
}

}  // namespace Ridcore
