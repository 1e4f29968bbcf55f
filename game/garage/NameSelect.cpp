/*
 * Fills the name field from the preferences at start, and on saving writes the text back only if
 * Accepts allows its length.
 */
#include "game/garage/NameSelect.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/text/Utf8.h"
#include "engine/ui/InputField.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

// Counts UTF-16 units, not bytes: "é" is one unit though two bytes in UTF-8, while an emoji beyond
// the basic plane is two and so meets the minimum alone.
bool NameSelect::Accepts(std::string_view playerName) {
  const std::size_t units = engine::Utf8::utf16Length(playerName);
  return units >= kMinUnits && units <= kMaxUnits;
}

void NameSelect::Start() {
  name->setText(engine::Prefs(world()).GetString(PrefKeys::kPlayerName, PrefKeys::kDefaultPlayerName));
}

void NameSelect::SaveName() {
  const std::string typed = name->text();
  if (!Accepts(typed)) {
    warning->SetActive(true);
    return;
  }
  engine::Prefs(world()).SetString(PrefKeys::kPlayerName, typed);
  warning->SetActive(false);
}

}  // namespace Ridcore
