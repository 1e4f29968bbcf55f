// The menu's ads played through the real app as a player would: consent
// accepted on the loading screen, the banner up, the interstitial opened
// from the menu panel and closed with its button, and the next one loaded.

#include <gtest/gtest.h>

#include <string>

#include "apps/game/GameApp.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/Ads.h"
#include "engine/core/World.h"

namespace {

TEST(AdsDriveTest, TheInterstitialOpensFromTheMenuAndClosesWithItsButton) {
  Ridcore::GameOptions options;
  options.headless = true;
  options.fast = true;
  options.driveFile = std::string(RIDCORE_SOURCE_DIR) + "/content/drive/ads.drive";
  options.prefsPath = ":memory:";
  options.exitAfterSeconds = 60;
  options.seed = 1;
  Ridcore::GameApp app(options);
  testing::internal::CaptureStdout();
  const int code = app.run();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);

  engine::Ads& ads = app.world().system<engine::Ads>();
  EXPECT_FALSE(ads.overlay().showingFullScreen());
  // Banner, interstitial and rewarded at the menu's start, then the
  // interstitial again after its close; all personalised, as accepted.
  ASSERT_EQ(ads.requests().size(), 4u);
  EXPECT_EQ(ads.requests()[3].format, engine::AdFormat::Interstitial);
  for (const auto& request : ads.requests()) EXPECT_FALSE(request.nonPersonalized);
}

}  // namespace
