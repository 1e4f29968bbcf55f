/*
 * Drives the consent flow as a chain of callbacks: information update, form load, show, then load
 * again. Each callback holds a handle and does nothing once the component is gone. An error at any
 * step is logged and ends the chain.
 */
#include "game/shell/GDPRScript.h"

#include "engine/ads/Ads.h"
#include "engine/ads/ConsentInformation.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

void GDPRScript::Start() {
  engine::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.debugSettings.debugGeography = debugGeography;
  parameters.debugSettings.testDeviceHashedIds = testDeviceHashedIds;
  engine::Handle<GDPRScript> self(this);
  world().system<engine::Ads>().consentInformation().Update(parameters, [self](std::optional<engine::FormError> error) {
    if (GDPRScript* script = self.get()) script->OnConsentInfoUpdated(error);
  });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<engine::FormError> error) {
  if (error) {
    world().log().error(error->message);
    return;
  }
  if (world().system<engine::Ads>().consentInformation().IsConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
  engine::Handle<GDPRScript> self(this);
  engine::ConsentForm::Load(world(), [self](std::shared_ptr<engine::ConsentForm> form,
                                            std::optional<engine::FormError> error) {
    if (GDPRScript* script = self.get()) script->OnLoadConsentForm(std::move(form), error);
  });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> form, std::optional<engine::FormError> error) {
  if (error) {
    world().log().error(error->message);
    return;
  }
  // Stored before the status check, so the loaded form is held even when it is not shown.
  _consentForm = std::move(form);
  if (world().system<engine::Ads>().consentInformation().consentStatus() != engine::ConsentStatus::Required) return;
  // With the limit at 2, the first two loads can show a form; a third, with consent still
  // required, only logs the warning.
  if (formShows_ >= kMaxFormShows) {
    world().log().warning("The consent form was closed without an answer; it is not shown again now.");
    return;
  }
  ++formShows_;
  engine::Handle<GDPRScript> self(this);
  _consentForm->Show([self](std::optional<engine::FormError> showError) {
    if (GDPRScript* script = self.get()) script->OnShowForm(showError);
  });
}

void GDPRScript::OnShowForm(std::optional<engine::FormError> error) {
  if (error) {
    world().log().error(error->message);
    return;
  }
  const std::optional<bool> allowed = world().system<engine::Ads>().consentInformation().personalizedAllowed();
  // Without an answer the stored preference stays as it was.
  if (allowed) {
    engine::PlayerPrefs& prefs = engine::Prefs(world());
    // The stored number is inverted: allowed true becomes 0, false becomes 1.
    prefs.SetInt(PrefKeys::kConsent, *allowed ? 0 : 1);
    prefs.Save();
  }
  // Runs after an answer too; OnLoadConsentForm then stops at its status check unless consent is
  // still required.
  LoadConsentForm();
}

}  // namespace Ridcore
