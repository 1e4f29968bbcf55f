#pragma once
// The consent platform's state for one World: whether consent is required,
// whether a form is available, and the player's answer once given.
//
// `Update` refreshes the state from the request parameters. The debug
// settings exist for testing the flow (a debug geography of 1 treats the
// device as inside the European Economic Area and makes consent required
// until answered, 2 treats it as outside); the game leaves them off.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdsSettings.h"

namespace engine {

class Ads;

struct ConsentDebugSettings {
  int debugGeography = 0;  // 0 off, 1 inside the EEA, 2 outside
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
};

class ConsentInformation {
 public:
  explicit ConsentInformation(Ads& ads) : ads_(ads) {}

  // Refreshes the state; `onDone` gets an error or none.
  void Update(const ConsentRequestParameters& parameters, std::function<void(std::optional<FormError>)> onDone);
  bool IsConsentFormAvailable() const;
  ConsentStatus consentStatus() const { return status_; }
  // The player's answer on the form: true when personalised ads are
  // allowed; none until answered.
  std::optional<bool> personalizedAllowed() const { return personalizedAllowed_; }
  // The parameters of the last update (what a test inspects).
  const std::optional<ConsentRequestParameters>& lastParameters() const { return lastParameters_; }
  bool updated() const { return updated_; }

  // The form's outcome, from ConsentForm.
  void answer(ConsentAnswer answer);

 private:
  Ads& ads_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  std::optional<bool> personalizedAllowed_;
  std::optional<ConsentRequestParameters> lastParameters_;
  bool updated_ = false;
  bool underAge_ = false;
};

}  // namespace engine
