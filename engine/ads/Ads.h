#pragma once
// The advertising platform of one World: a local stand-in that fills banner,
// interstitial and rewarded loads, runs the consent information and form,
// and draws its ads over the game in the persistent scene. Nothing leaves
// the machine.
//
//   engine::Ads& ads = world.system<engine::Ads>();
//   ads.SetRaiseEventsOnMainThread(true);
//   ads.Initialize([&] { log.info("ready"); });
//   InterstitialAd::Load(world, "unidade", request, [](auto ad, auto error) { ... });
//
// Every call completes later (after `AdsSettings::latencySeconds` of real
// time); loads asked for before initialisation completes wait for it. Events
// of an ad that was destroyed, or whose last owner let it go, are dropped.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/AdsSettings.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AdOverlay;
class ConsentInformation;
class World;

class Ads : public WorldSystem {
 public:
  explicit Ads(World& world);
  ~Ads() override;
  Ads(const Ads&) = delete;
  Ads& operator=(const Ads&) = delete;

  AdsSettings& settings() { return settings_; }
  const AdsSettings& settings() const { return settings_; }

  // Events and completions go through the World's main-thread queue (run at
  // the start of the next frame) instead of being raised at once.
  void SetRaiseEventsOnMainThread(bool onMainThread) { raiseOnMainThread_ = onMainThread; }
  // Gets the platform ready; `onComplete` runs once it is. Calling it again
  // starts nothing new: that call's completion follows the first one's.
  void Initialize(std::function<void()> onComplete);
  bool initialized() const { return initialized_; }

  // Every load request received, in order.
  const std::vector<AdRequestRecord>& requests() const { return requests_; }
  ConsentInformation& consentInformation() { return *consent_; }
  AdOverlay& overlay() { return *overlay_; }
  World& world() { return world_; }

  // ---- Used by the platform's ad and consent objects ----
  // Runs `work` after `seconds` of real time, and, when `needsInitialization`,
  // not before initialisation has completed.
  void after(double seconds, std::function<void()> work, bool needsInitialization = false);
  // Raises an event or completion, through the main-thread queue when asked.
  void deliver(std::function<void()> event);
  // Records a load and decides its outcome: an error, or none for a fill.
  std::optional<AdError> decideLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request);
  // Real seconds since the World started.
  double now() const;

  void onFrameStart() override;

 private:
  struct Pending {
    double due;
    bool needsInitialization;
    std::function<void()> work;
  };

  World& world_;
  AdsSettings settings_;
  bool raiseOnMainThread_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<std::function<void()>> initializationWaiters_;
  std::vector<Pending> pending_;
  std::vector<AdRequestRecord> requests_;
  std::unique_ptr<ConsentInformation> consent_;
  std::unique_ptr<AdOverlay> overlay_;
};

}  // namespace engine
