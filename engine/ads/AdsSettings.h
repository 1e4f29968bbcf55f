#pragma once
// How the local advertising stand-in behaves: fill, failures, latency,
// timings of its full-screen ads and the consent platform's state. Tests set
// these to script a case; the game runs on the defaults.

#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

// An answer to the consent form given without a tap (tests, headless runs).
enum class ConsentAnswer { Accept, Decline, Dismiss };

struct AdsSettings {
  // Share of loads that get an ad (0..1); the rest fail with "no fill".
  double fillRate = 1.0;
  // The next this many loads fail whatever the fill rate.
  int failNextLoads = 0;
  // Real seconds from a call to its completion (initialisation, loads,
  // consent update and form load).
  double latencySeconds = 0.2;
  // Real seconds a loaded full-screen ad stays showable.
  double adLifetimeSeconds = 3600;
  // Real seconds before an interstitial's close button can be used.
  double interstitialCloseDelaySeconds = 5;
  // Real seconds a rewarded ad must run before it grants its reward.
  double rewardDelaySeconds = 5;
  Reward reward{"moedas", 10};
  AdValue valuePerImpression{1500, "BRL"};

  // ---- Consent platform ----
  ConsentStatus consentStatus = ConsentStatus::NotRequired;
  bool consentFormAvailable = true;
  // When set, the consent update fails with this text.
  std::optional<std::string> consentUpdateError;
  // When set, the form answers by itself this long after it is shown;
  // otherwise it waits for the player's tap.
  std::optional<ConsentAnswer> formAnswer;
};

}  // namespace engine
