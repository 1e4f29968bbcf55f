// The advertising stand-in as a game sees it: loads complete after their
// latency, full-screen ads raise their events in order and close through
// the overlay's button, and nothing reaches an ad that was destroyed.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/Ads.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/ConsentForm.h"
#include "engine/ads/ConsentInformation.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() : ads(world.system<Ads>()) {
    ads.settings().latencySeconds = 0.2;
    ads.settings().interstitialCloseDelaySeconds = 1;
    ads.settings().rewardDelaySeconds = 1;
    ads.Initialize(nullptr);
  }

  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) world.step(kFrame);
  }
  // Taps a button of the overlay.
  void tap(const char* name) {
    GameObject* object = world.Find(name);
    ASSERT_NE(object, nullptr) << name;
    Button* button = object->GetComponent<Button>();
    ASSERT_TRUE(button->interactable()) << name;
    button->onClick().Invoke();
  }
  bool shown(const char* name) const {
    GameObject* object = world.Find(name);
    return object && object->activeInHierarchy();
  }
  // Records the events of a full-screen ad by name.
  void record(FullScreenAd& ad) {
    ad.OnAdFullScreenContentOpened.listen([this] { events.push_back("opened"); });
    ad.OnAdImpressionRecorded.listen([this] { events.push_back("impression"); });
    ad.OnAdPaid.listen([this](AdValue) { events.push_back("paid"); });
    ad.OnAdClicked.listen([this] { events.push_back("clicked"); });
    ad.OnAdFullScreenContentClosed.listen([this] { events.push_back("closed"); });
    ad.OnAdFullScreenContentFailed.listen([this](AdError) { events.push_back("failed"); });
  }
  template <class Ad>
  std::shared_ptr<Ad> load(const char* unit = "unidade") {
    std::shared_ptr<Ad> loaded;
    Ad::Load(world, unit, AdRequest{}, [&loaded](std::shared_ptr<Ad> ad, std::optional<AdError>) { loaded = ad; });
    run(0.3);
    return loaded;
  }

  static constexpr double kFrame = 0.05;
  World world;
  Ads& ads;
  std::vector<std::string> events;
};

TEST_F(AdsTest, ABannerShowsOnceLoadedAndLeavesWithItsView) {
  auto banner = std::make_unique<BannerView>(world, "banner", AdSize::Banner(), AdPosition::Bottom);
  int loaded = 0;
  banner->OnBannerAdLoaded.listen([&loaded] { ++loaded; });
  banner->LoadAd(AdRequest{});
  EXPECT_FALSE(banner->visible());
  run(0.3);
  EXPECT_TRUE(banner->visible());
  EXPECT_TRUE(shown("AnuncioBanner"));
  EXPECT_EQ(loaded, 1);
  banner.reset();
  world.step(kFrame);
  EXPECT_FALSE(shown("AnuncioBanner"));
}

TEST_F(AdsTest, ALoadThatCompletesAfterItsBannerWasDestroyedIsDropped) {
  auto banner = std::make_unique<BannerView>(world, "banner", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(AdRequest{});
  banner.reset();
  run(0.3);
  EXPECT_FALSE(shown("AnuncioBanner"));
  EXPECT_TRUE(ads.requests().empty());
}

TEST_F(AdsTest, LoadsAskedForBeforeInitialisationWaitForIt) {
  World fresh;
  Ads& platform = fresh.system<Ads>();
  platform.settings().latencySeconds = 0.2;
  std::shared_ptr<InterstitialAd> loaded;
  InterstitialAd::Load(fresh, "unidade", AdRequest{}, [&](auto ad, auto) { loaded = ad; });
  for (int i = 0; i < 20; ++i) fresh.step(kFrame);
  EXPECT_EQ(loaded, nullptr);
  bool ready = false;
  platform.Initialize([&ready] { ready = true; });
  platform.Initialize(nullptr);  // a second call starts nothing new
  for (int i = 0; i < 20; ++i) fresh.step(kFrame);
  EXPECT_TRUE(ready);
  EXPECT_NE(loaded, nullptr);
}

TEST_F(AdsTest, AnInterstitialRaisesItsEventsInOrderAndClosesAfterItsCountdown) {
  auto ad = load<InterstitialAd>();
  ASSERT_NE(ad, nullptr);
  record(*ad);
  ASSERT_TRUE(ad->CanShowAd());
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());
  world.step(kFrame);
  EXPECT_TRUE(shown("AnuncioTelaCheia"));
  EXPECT_FALSE(world.Find("FecharAnuncio")->GetComponent<Button>()->interactable());
  ads.overlay().closeFullScreen();  // too early: nothing happens
  EXPECT_TRUE(shown("AnuncioTelaCheia"));
  tap("AnuncioConteudo");
  run(1.1);
  tap("FecharAnuncio");
  world.step(kFrame);
  EXPECT_FALSE(shown("AnuncioTelaCheia"));
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));
}

TEST_F(AdsTest, AShowThatCannotHappenRaisesFailed) {
  ads.settings().adLifetimeSeconds = 1;
  auto shownAd = load<InterstitialAd>();
  auto other = load<InterstitialAd>();
  ASSERT_NE(shownAd, nullptr);
  record(*other);
  shownAd->Show();
  other->Show();  // another ad is on screen
  world.step(kFrame);
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  shownAd->Destroy();
  run(1.2);
  EXPECT_FALSE(other->CanShowAd());  // expired
}

TEST_F(AdsTest, ARewardedAdGrantsItsRewardOnceAfterItsTime) {
  auto ad = load<RewardedAd>();
  ASSERT_NE(ad, nullptr);
  std::vector<Reward> rewards;
  ad->Show([&rewards](Reward reward) { rewards.push_back(reward); });
  run(0.5);
  EXPECT_TRUE(rewards.empty());
  run(1.5);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].type, ads.settings().reward.type);
  tap("FecharAnuncio");
  run(0.2);
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdsTest, ClosingARewardedAdEarlyForfeitsTheReward) {
  auto ad = load<RewardedAd>();
  ASSERT_NE(ad, nullptr);
  bool rewarded = false;
  ad->Show([&rewarded](Reward) { rewarded = true; });
  run(0.3);
  tap("FecharAnuncio");
  run(2);
  EXPECT_FALSE(rewarded);
}

TEST_F(AdsTest, NothingReachesAnAdAfterItWasDestroyed) {
  ads.SetRaiseEventsOnMainThread(true);
  auto ad = load<InterstitialAd>();
  ASSERT_NE(ad, nullptr);
  record(*ad);
  ad->Show();
  ad->Destroy();  // the queued opened, impression and paid are dropped
  run(0.2);
  EXPECT_FALSE(shown("AnuncioTelaCheia"));
  EXPECT_TRUE(events.empty());
}

TEST_F(AdsTest, EventsRaisedOnTheMainThreadArriveAtTheNextFrame) {
  ads.SetRaiseEventsOnMainThread(true);
  auto ad = load<InterstitialAd>();
  ASSERT_NE(ad, nullptr);
  record(*ad);
  ad->Show();
  EXPECT_TRUE(events.empty());
  world.step(kFrame);
  EXPECT_EQ(events.front(), "opened");
}

TEST_F(AdsTest, FailedLoadsReportAndALaterLoadFills) {
  ads.settings().failNextLoads = 1;
  std::optional<AdError> error;
  std::shared_ptr<RewardedAd> loaded;
  RewardedAd::Load(world, "unidade", AdRequest{}, [&](auto ad, auto e) {
    loaded = ad;
    error = e;
  });
  run(0.3);
  EXPECT_EQ(loaded, nullptr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->text(), "No fill.");
  EXPECT_NE(load<RewardedAd>(), nullptr);
  ASSERT_EQ(ads.requests().size(), 2u);
  EXPECT_EQ(ads.requests()[1].format, AdFormat::Rewarded);
}

struct ConsentCase {
  const char* name;
  ConsentStatus configured;
  int debugGeography;
  bool underAge;
  ConsentAnswer answer;
  ConsentStatus statusAfterUpdate;
  ConsentStatus statusAfterAnswer;
  std::optional<bool> personalized;
};

void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheFormsAnswerBecomesTheConsentState) {
  const ConsentCase& c = GetParam();
  ads.settings().consentStatus = c.configured;
  ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = c.underAge;
  parameters.debugSettings.debugGeography = c.debugGeography;
  bool updated = false;
  ads.consentInformation().Update(parameters, [&updated](std::optional<FormError> error) { updated = !error; });
  run(0.3);
  ASSERT_TRUE(updated);
  EXPECT_EQ(ads.consentInformation().consentStatus(), c.statusAfterUpdate);

  std::shared_ptr<ConsentForm> form;
  ConsentForm::Load(world, [&form](auto loaded, auto) { form = loaded; });
  run(0.3);
  ASSERT_NE(form, nullptr);
  bool closed = false;
  form->Show([&closed](std::optional<FormError> error) { closed = !error; });
  EXPECT_TRUE(ads.overlay().showingConsentForm());
  ads.overlay().answerConsent(c.answer);
  run(0.1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ads.consentInformation().consentStatus(), c.statusAfterAnswer);
  EXPECT_EQ(ads.consentInformation().personalizedAllowed(), c.personalized);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentTest,
    ::testing::Values(
        ConsentCase{"Accepted", ConsentStatus::Required, 0, false, ConsentAnswer::Accept, ConsentStatus::Required,
                    ConsentStatus::Obtained, true},
        ConsentCase{"Declined", ConsentStatus::Required, 0, false, ConsentAnswer::Decline, ConsentStatus::Required,
                    ConsentStatus::Obtained, false},
        ConsentCase{"Dismissed", ConsentStatus::Required, 0, false, ConsentAnswer::Dismiss, ConsentStatus::Required,
                    ConsentStatus::Required, std::nullopt},
        ConsentCase{"UnderAgeNeverPersonalised", ConsentStatus::Required, 0, true, ConsentAnswer::Accept,
                    ConsentStatus::Required, ConsentStatus::Obtained, false},
        ConsentCase{"DebugGeographyInsideTheArea", ConsentStatus::NotRequired, 1, false, ConsentAnswer::Accept,
                    ConsentStatus::Required, ConsentStatus::Obtained, true},
        ConsentCase{"DebugGeographyOutside", ConsentStatus::Required, 2, false, ConsentAnswer::Decline,
                    ConsentStatus::NotRequired, ConsentStatus::Obtained, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AFailedConsentUpdateReportsItsText) {
  ads.settings().consentUpdateError = "sem rede";
  std::optional<FormError> error;
  ads.consentInformation().Update({}, [&error](std::optional<FormError> e) { error = e; });
  run(0.3);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "sem rede");
  EXPECT_FALSE(ads.consentInformation().IsConsentFormAvailable());
}

}  // namespace
