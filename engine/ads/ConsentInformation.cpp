/*
 * Update records its parameters at once, but changes the consent state only when the delayed step
 * finds no configured error. An answer other than Dismiss then moves the status to Obtained.
 */
#include "engine/ads/ConsentInformation.h"

#include <utility>

#include "engine/ads/Ads.h"

namespace engine {

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onDone) {
  lastParameters_ = parameters;
  ads_.after(ads_.settings().latencySeconds, [this, parameters, onDone = std::move(onDone)] {
    // Settings are read when the step runs, so a change made during the wait still counts.
    const AdsSettings& settings = ads_.settings();
    std::optional<FormError> error;
    if (settings.consentUpdateError) {
      error = FormError{1, *settings.consentUpdateError};
    } else {
      updated_ = true;
      underAge_ = parameters.tagForUnderAgeOfConsent;
      // An answer already given survives a refresh: once Obtained, even a debugGeography of 1 does
      // not bring back Required.
      if (status_ != ConsentStatus::Obtained) {
        switch (parameters.debugSettings.debugGeography) {
          case 1: status_ = ConsentStatus::Required; break;
          case 2: status_ = ConsentStatus::NotRequired; break;
          default: status_ = settings.consentStatus; break;
        }
      }
    }
    if (onDone) ads_.deliver([onDone, error] { onDone(error); });
  });
}

bool ConsentInformation::IsConsentFormAvailable() const { return updated_ && ads_.settings().consentFormAvailable; }

void ConsentInformation::answer(ConsentAnswer answer) {
  if (answer == ConsentAnswer::Dismiss) return;  // still required, nothing stored
  // A refusal ends as Obtained too; personalizedAllowed_ is what tells it from an acceptance.
  status_ = ConsentStatus::Obtained;
  // A player tagged under the age of consent never gets personalised ads.
  personalizedAllowed_ = answer == ConsentAnswer::Accept && !underAge_;
}

}  // namespace engine
