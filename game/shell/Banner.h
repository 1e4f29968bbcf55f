#pragma once
// A banner ad that loads when its component starts and leaves the screen
// with it.
//
// A banner loaded under one consent answer is loaded again, with the new
// answer, as soon as the stored answer changes.

#include <memory>
#include <string>

#include "engine/ads/BannerView.h"
#include "engine/core/Behaviour.h"

namespace Ridcore {

class Banner : public engine::Behaviour {
 public:
  explicit Banner(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  std::string bannerId = "ridcore-banner";
  // 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, 5 bottom right, 6 centre.
  int bannerPosition = 0;

  // ---- Run time ----
  std::unique_ptr<engine::BannerView> bannerView;

  // Replaces this component's banner with a new one and loads it.
  void LoadBannerAd();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool loadedNonPersonalized_ = true;
};

}  // namespace Ridcore
