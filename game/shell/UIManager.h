#pragma once
// The menu panel's toggles and the ads-settings button. The panel is hidden
// when the component is created; the ads-settings button forgets the
// consent answer ("npa" := -1) and returns to the loading scene, which then
// asks again.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class UIManager : public engine::Behaviour {
 public:
  explicit UIManager(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // The menu panel.
  engine::Handle<engine::GameObject> panelMenu;

  void ShowMenu();
  void HideMenu();
  void OnUserClickAdsSettings();

 protected:
  void Awake() override;
};

}  // namespace Ridcore
