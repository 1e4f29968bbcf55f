// The ad components on a small stage: once-per-run loads shared across
// scenes, the reload after a close, consent reaching every request, the
// consent form's flow, and the fall counters.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/Ads.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"
#include "game/shell/Banner.h"
#include "game/shell/GDPRScript.h"
#include "game/shell/Interstial.h"
#include "game/shell/RespawnAd.h"
#include "game/shell/Rewarded.h"

namespace {

using namespace engine;
using namespace Ridcore;

// Runs the ad components in a bare World against the engine's Ads system, whose settings decide
// latency, failures and consent status, and checks them through its request list, its overlay and
// the log. Time moves only through run, so each wait has to outlast the delay it covers: 0.5 s for
// a 0.2 s load, 1.2 s for the 1 s close delay of an interstitial. The stored consent starts as 0,
// and a test that wants another answer writes it itself. The fall counter tests at the end build
// their own World and use none of this.
class AdComponentsTest : public ::testing::Test {
 protected:
  // Binds a reference into world, so world has to stay declared before ads.
  AdComponentsTest() : ads(world.system<Ads>()) {
    world.log().addSink(log);
    ads.settings().latencySeconds = 0.2;
    ads.settings().interstitialCloseDelaySeconds = 1;
    Prefs(world).SetInt(PrefKeys::kConsent, 0);
  }

  // Moves in whole frames of 0.05 s and never stops short: run(0.5) takes about ten steps, and
  // rounding in the sum may add one more.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) world.step(0.05);
  }
  // Gives each component an object of its own, so destroying one through its gameObject leaves the
  // others alone.
  template <class C>
  C& add(const char* name) {
    return world.CreateGameObject(name).AddComponent<C>();
  }
  size_t loadsOf(AdFormat format) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& r : ads.requests()) n += r.format == format;
    return n;
  }

  World world;
  Ads& ads;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
};

TEST_F(AdComponentsTest, OnlyTheFirstInterstitialToStartLoadsAndTheSecondShowsTheSameAd) {
  auto& first = add<Interstial>("Menu");
  run(0.5);
  EXPECT_TRUE(log->contains("ADS INITIALIZED!!!!!"));
  ASSERT_TRUE(Interstial::Slot(world).ad);
  // The slot already holds the first component's ad here, so this start must not send a request;
  // the count below stays at 1.
  auto& second = add<Interstial>("Corrida");
  run(0.5);
  EXPECT_EQ(loadsOf(AdFormat::Interstitial), 1u);
  int closedOnFirst = 0;
  int closedOnSecond = 0;
  first.OnAdFullScreenContentClosed.AddListener([&] { ++closedOnFirst; });
  second.OnAdFullScreenContentClosed.AddListener([&] { ++closedOnSecond; });
  second.ShowInterstitialAd();
  // Longer than the 1 s close delay set in the fixture, so the close that follows is accepted.
  run(1.2);
  ads.overlay().closeFullScreen();
  // Shorter than the 0.2 s latency on purpose: the old ad is gone and the next one has not
  // arrived, which is the gap the checks below look into.
  run(0.1);
  // The events belong to the loader; the close starts the next load at once.
  EXPECT_EQ(closedOnFirst, 1);
  EXPECT_EQ(closedOnSecond, 0);
  EXPECT_EQ(loadsOf(AdFormat::Interstitial), 1u);
  // With the ad used up and its successor still loading, a show logs an error instead of opening
  // anything.
  second.ShowInterstitialAd();
  EXPECT_TRUE(log->contains("Interstitial ad is not ready yet.", LogLevel::Error));
  // Together with the 0.1 s above this passes the 0.2 s latency, so the second request is in the
  // list and its ad can be shown.
  run(0.3);
  EXPECT_EQ(loadsOf(AdFormat::Interstitial), 2u);
  EXPECT_TRUE(Interstial::Slot(world).ad->CanShowAd());
}

TEST_F(AdComponentsTest, TheReloadAfterACloseHappensAlsoWhenTheLoaderIsGone) {
  auto& loader = add<Interstial>("Menu");
  run(0.5);
  auto& shower = add<Interstial>("Corrida");
  run(0.1);
  // Removes the component that made the load while its ad stays in the shared slot, so the reload
  // after the close cannot depend on that component being alive.
  world.Destroy(loader.gameObject());
  run(0.1);
  shower.ShowInterstitialAd();
  run(1.2);
  ads.overlay().closeFullScreen();
  run(0.5);
  EXPECT_EQ(loadsOf(AdFormat::Interstitial), 2u);
  EXPECT_EQ(ads.requests().back().adUnitId, "ridcore-interstitial");
  EXPECT_TRUE(Interstial::Slot(world).ad->CanShowAd());
}

TEST_F(AdComponentsTest, ARewardedShowWithNothingLoadedReturnsFalseAndLogsNothing) {
  // Only the first load fails; the explicit load further down then succeeds with no other change
  // to the settings.
  ads.settings().failNextLoads = 1;
  auto& rewarded = add<Rewarded>("Menu");
  int failures = 0;
  rewarded.OnAdFailedToLoad.AddListener([&failures](AdError) { ++failures; });
  run(0.5);
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(log->contains("Rewarded ad failed to load an ad with error : No fill.", LogLevel::Error));
  // Clears the failure message logged by the load, so the empty log below speaks for the show call
  // alone.
  log->clear();
  EXPECT_FALSE(rewarded.ShowRewardedAd());
  EXPECT_TRUE(log->entries().empty());
  // Nothing retries by itself; a control's load does.
  rewarded.LoadRewardedAd();
  run(0.3);
  ads.settings().rewardDelaySeconds = 0.5;
  EXPECT_TRUE(rewarded.ShowRewardedAd());
  // Outlasts the 0.5 s reward delay; the reward is logged without the ad being closed.
  run(0.7);
  EXPECT_TRUE(log->contains("Rewarded ad rewarded the user. Type: moedas, amount: 10."));
}

// One stored consent value and the flag that requests must carry under it. Only 0 gives
// personalised ads: both -1, no answer yet, and 1, declined, must come out as non-personalised.
struct ConsentRequestCase {
  const char* name;
  int storedAnswer;  // "npa"
  bool nonPersonalized;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ConsentRequestCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class AdConsentTest : public AdComponentsTest, public ::testing::WithParamInterface<ConsentRequestCase> {};

TEST_P(AdConsentTest, EveryRequestCarriesTheStoredAnswer) {
  // Replaces the fixture's 0 before any component exists, so the very first requests already see
  // the case's answer.
  Prefs(world).SetInt(PrefKeys::kConsent, GetParam().storedAnswer);
  add<Banner>("Banner");
  add<Interstial>("Interstitial");
  add<Rewarded>("Rewarded");
  run(0.5);
  // One request per format; without this check the loop below would pass on an empty list.
  ASSERT_EQ(ads.requests().size(), 3u);
  for (const auto& request : ads.requests()) EXPECT_EQ(request.nonPersonalized, GetParam().nonPersonalized);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, AdConsentTest,
                         ::testing::Values(ConsentRequestCase{"Unanswered", -1, true},
                                           ConsentRequestCase{"Accepted", 0, false},
                                           ConsentRequestCase{"Declined", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdComponentsTest, AnAdChosenUnderAnOldAnswerIsDroppedWhenTheAnswerChanges) {
  add<Banner>("Banner");
  auto& interstitial = add<Interstial>("Interstitial");
  run(0.5);
  ASSERT_EQ(ads.requests().size(), 2u);
  // Changes the answer after both ads were requested under 0, which leaves a loaded ad that no
  // longer matches it.
  Prefs(world).SetInt(PrefKeys::kConsent, 1);
  interstitial.ShowInterstitialAd();  // drops the personalised ad instead of showing it
  EXPECT_FALSE(ads.overlay().showingFullScreen());
  run(0.5);
  // Two old requests plus a new one each for the banner and the interstitial. Entries 2 and 3 are
  // the ones made after the change; the banner's comes without any call from the test.
  ASSERT_EQ(ads.requests().size(), 4u);
  EXPECT_TRUE(ads.requests()[2].nonPersonalized);
  EXPECT_TRUE(ads.requests()[3].nonPersonalized);
}

TEST_F(AdComponentsTest, TheBannerLeavesWithItsComponent) {
  auto& banner = add<Banner>("Banner");
  run(0.5);
  ASSERT_TRUE(banner.bannerView && banner.bannerView->visible());
  world.Destroy(banner.gameObject());
  run(0.1);
  EXPECT_EQ(world.Find("AnuncioBanner"), nullptr);
}

TEST_F(AdComponentsTest, WhenConsentIsNotRequiredTheFormIsLoadedButNotShown) {
  ads.settings().consentStatus = ConsentStatus::NotRequired;
  auto& script = add<GDPRScript>("GDPR");
  run(1);
  EXPECT_NE(script._consentForm, nullptr);
  EXPECT_FALSE(ads.overlay().showingConsentForm());
  ASSERT_TRUE(ads.consentInformation().lastParameters().has_value());
  EXPECT_EQ(ads.consentInformation().lastParameters()->debugSettings.debugGeography, 0);
  EXPECT_TRUE(ads.consentInformation().lastParameters()->debugSettings.testDeviceHashedIds.empty());
}

TEST_F(AdComponentsTest, TheFormsAnswerIsStoredAndReachesTheNextRequest) {
  // The stored 0 does not keep the form away: the status set here is what makes it appear.
  ads.settings().consentStatus = ConsentStatus::Required;
  add<GDPRScript>("GDPR");
  run(1);
  ASSERT_TRUE(ads.overlay().showingConsentForm());
  ads.overlay().answerConsent(ConsentAnswer::Decline);
  run(1);
  EXPECT_FALSE(ads.overlay().showingConsentForm());  // obtained: the fresh form stays unshown
  // The decline has replaced the fixture's 0 with 1, the value under which the request below is
  // non-personalised.
  EXPECT_EQ(Prefs(world).GetInt(PrefKeys::kConsent, -1), 1);
  add<Interstial>("Interstitial");
  run(0.5);
  ASSERT_EQ(ads.requests().size(), 1u);
  EXPECT_TRUE(ads.requests()[0].nonPersonalized);
}

TEST_F(AdComponentsTest, AFormClosedWithoutAnAnswerIsShownAgainOnlyABoundedNumberOfTimes) {
  ads.settings().consentStatus = ConsentStatus::Required;
  // Lets each shown form end in a dismissal by itself, so the test never calls answerConsent.
  ads.settings().formAnswer = ConsentAnswer::Dismiss;
  auto& script = add<GDPRScript>("GDPR");
  // Long enough for all the repeats to play out; the count must then stand exactly at the limit,
  // with no form left open.
  run(10);
  EXPECT_EQ(script.formShows(), GDPRScript::kMaxFormShows);
  EXPECT_FALSE(ads.overlay().showingConsentForm());
  EXPECT_EQ(Prefs(world).GetInt(PrefKeys::kConsent, 0), 0);  // nothing stored
}

// A mode, a number of falls and the value timesFall must have after the last of them.
struct FallCase {
  const char* name;
  int mode;
  int falls;
  int expected;
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class RespawnAdTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(RespawnAdTest, CountsFallsOfflineAndStartsAgainAtTheLimit) {
  World world;
  // The mode is stored before the counter is created, so it is in place whenever the component
  // reads it.
  Prefs(world).SetInt(PrefKeys::kMode, GetParam().mode);
  auto& counter = world.CreateGameObject("Quedas").AddComponent<RespawnAd>();
  for (int i = 0; i < GetParam().falls; ++i) counter.AddFall();
  EXPECT_EQ(counter.timesFall, GetParam().expected);
}

// In mode 2 five falls leave 5, the sixth brings the counter back to 0 and the seventh makes it 1.
// In mode 1 three falls leave 0, though they are below the limit.
INSTANTIATE_TEST_SUITE_P(Modes, RespawnAdTest,
                         ::testing::Values(FallCase{"OfflineFive", 2, 5, 5}, FallCase{"OfflineSixth", 2, 6, 0},
                                           FallCase{"OfflineSeventh", 2, 7, 1}, FallCase{"Host", 0, 6, 0},
                                           FallCase{"Client", 1, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
