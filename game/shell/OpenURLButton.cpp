/*
 * Offers a link until its first press, remembered by a stored flag that ButtonClicked writes and
 * Awake reads.
 */
#include "game/shell/OpenURLButton.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

std::string OpenURLButton::key() const { return PrefKeys::kButtonClickedPrefix + gameObject().name(); }

void OpenURLButton::remove() {
  gameObject().SetActive(false);
  world().Destroy(gameObject());
}

void OpenURLButton::Awake() {
  if (engine::Prefs(world()).GetInt(key(), 0) == 1) remove();
}

void OpenURLButton::Start() {
  if (!button) button.reset(gameObject().GetComponent<engine::Button>());
  if (!button) return;
  listener_ = button->onClick().AddListener(*this, [this] { ButtonClicked(); });
}

void OpenURLButton::ButtonClicked() {
  world().application().OpenURL(url);
  // Written before remove(), since the key is built from the object's name.
  engine::Prefs(world()).SetInt(key(), 1);
  // Detached so that another press before the object is gone does nothing.
  if (button) button->onClick().RemoveListener(listener_);
  remove();
}

}  // namespace Ridcore
