/*
 * Toggles the menu panel and reopens the consent question, storing -1 before it loads the scene so
 * that the scene's check finds no answer.
 */
#include "game/shell/UIManager.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"

namespace Ridcore {

void UIManager::Awake() { HideMenu(); }

void UIManager::ShowMenu() { panelMenu->SetActive(true); }

void UIManager::HideMenu() { panelMenu->SetActive(false); }

void UIManager::OnUserClickAdsSettings() {
  engine::Prefs(world()).SetInt(PrefKeys::kConsent, -1);
  world().scenes().LoadScene(SceneIds::kLoading);
}

}  // namespace Ridcore
