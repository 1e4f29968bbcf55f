#pragma once
// Runs the advertising platform's own consent flow when its component
// starts: refresh the consent information, load the consent form when one
// is available, and show it while consent is required.
//
// The player's answer on the form is stored as the game's consent answer
// ("npa": 0 allowed, 1 declined), which every later ad request reads. After
// a form is closed a fresh one is loaded and shown again only while consent
// is still required, at most `kMaxFormShows` times per start, so a player
// who keeps closing it is not asked for ever. The debug settings are for
// testing the flow and are off unless a scene sets them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ConsentForm.h"
#include "engine/core/Behaviour.h"

namespace Ridcore {

class GDPRScript : public engine::Behaviour {
 public:
  explicit GDPRScript(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static constexpr int kMaxFormShows = 2;

  // ---- Scene settings (testing only) ----
  int debugGeography = 0;  // 0 off, 1 inside the EEA, 2 outside
  std::vector<std::string> testDeviceHashedIds;

  // ---- Run time ----
  std::shared_ptr<engine::ConsentForm> _consentForm;
  int formShows() const { return formShows_; }

  void OnConsentInfoUpdated(std::optional<engine::FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> form, std::optional<engine::FormError> error);
  void OnShowForm(std::optional<engine::FormError> error);

 protected:
  void Start() override;

 private:
  int formShows_ = 0;
};

}  // namespace Ridcore
