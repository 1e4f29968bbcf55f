#include "engine/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/ads/ConsentForm.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The canvas is laid out for 1920 x 1080 and scaled to the window.
constexpr Vec2 kReference{1920, 1080};
// Density of the reference layout: a 320 x 50 banner is 640 x 100 on it.
constexpr float kDensity = 2.0f;
constexpr int kSortingOrder = 1000;

const Vec4 kBannerColour{0.10f, 0.45f, 0.85f, 1};
const Vec4 kShadeColour{0, 0, 0, 0.88f};
const Vec4 kCardColour{0.96f, 0.62f, 0.10f, 1};
const Vec4 kButtonColour{0.12f, 0.12f, 0.14f, 1};
const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kInk{0.08f, 0.08f, 0.10f, 1};

RectTransform& Box(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size) {
  RectTransform& rect = RectTransform::Create(world, name, &parent);
  rect.setAnchors(anchor, anchor);
  rect.setPivot(anchor);
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(offset);
  return rect;
}

RectTransform& Stretch(World& world, const char* name, Transform& parent) {
  RectTransform& rect = RectTransform::Create(world, name, &parent);
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  rect.setAnchoredPosition({0, 0});
  return rect;
}

Text& Caption(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size,
              const std::string& text, int fontSize, const Vec4& colour) {
  Text& label = Box(world, name, parent, anchor, offset, size).gameObject().AddComponent<Text>();
  label.setText(text);
  label.setFontSize(fontSize);
  label.setAlignment(TextAnchor::MiddleCenter);
  label.setColor(colour);
  label.setRaycastTarget(false);
  return label;
}

Button& TapTarget(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                  const std::string& caption, const Vec4& colour) {
  RectTransform& rect = Box(world, name, parent, anchor, offset, size);
  rect.gameObject().AddComponent<Image>().setColor(colour);
  Caption(world, "Texto", rect.transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 40, kWhite);
  return rect.gameObject().AddComponent<Button>();
}

// Anchor point of a banner position, 0..6.
Vec2 BannerAnchor(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 1};
}

std::string Seconds(double remaining) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, remaining)))); }

}  // namespace

Transform& AdOverlay::root() {
  if (GameObject* existing = root_.get()) return existing->transform();
  World& world = ads_.world();
  RectTransform& rect = RectTransform::Create(world, "CamadaDeAnuncios");
  Canvas& canvas = rect.gameObject().AddComponent<Canvas>();
  CanvasScaler scaler;
  scaler.referenceResolution = kReference;
  scaler.matchWidthOrHeight = 0.5f;
  canvas.setScaler(scaler);
  canvas.setSortingOrder(kSortingOrder);
  world.DontDestroyOnLoad(rect.gameObject());
  root_ = rect.gameObject();
  return rect.transform();
}

// ---------------------------------------------------------------- banners

int AdOverlay::addBanner(AdSize size, AdPosition position) {
  World& world = ads_.world();
  const Vec2 anchor = BannerAnchor(position);
  const Vec2 extent{size.width * kDensity, size.height * kDensity};
  RectTransform& banner = Box(world, "AnuncioBanner", root(), anchor, {0, 0}, extent);
  banner.gameObject().AddComponent<Image>().setColor(kBannerColour);
  Caption(world, "Selo", banner.transform(), {0, 1}, {8, -4}, {140, 36}, "ANÚNCIO", 22, kCardColour);
  Caption(world, "Texto", banner.transform(), {0.5f, 0.5f}, {0, -14}, {extent.x - 40, extent.y - 50},
          "Jogue online com os amigos!", 34, kWhite);
  banner.gameObject().SetActive(false);
  const int id = nextBannerId_++;
  banners_[id] = banner.gameObject();
  return id;
}

void AdOverlay::showBanner(int id, bool visible) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (GameObject* banner = it->second.get()) banner->SetActive(visible);
}

void AdOverlay::removeBanner(int id) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  if (GameObject* banner = it->second.get()) ads_.world().Destroy(*banner);
  banners_.erase(it);
}

// ---------------------------------------------------------------- full screen

void AdOverlay::buildFullScreen() {
  if (fullScreenPanel_.alive()) return;
  World& world = ads_.world();
  RectTransform& shade = Stretch(world, "AnuncioTelaCheia", root());
  shade.gameObject().AddComponent<Image>().setColor(kShadeColour);
  Button& content = TapTarget(world, "AnuncioConteudo", shade.transform(), {0.5f, 0.5f}, {0, 0}, {1120, 660},
                              "", kCardColour);
  content.onClick().AddListener([this] { clickFullScreen(); });
  Caption(world, "Selo", content.transform(), {0, 1}, {20, -16}, {200, 50}, "ANÚNCIO", 30, kInk);
  headline_ = Caption(world, "Titulo", content.transform(), {0.5f, 0.5f}, {0, -20}, {1000, 300}, "", 56, kInk);
  countdown_ = Caption(world, "ContagemAnuncio", shade.transform(), {1, 1}, {-40, -40}, {420, 60}, "", 36, kWhite);
  closeButton_ = TapTarget(world, "FecharAnuncio", shade.transform(), {1, 1}, {-40, -120}, {220, 90}, "Fechar",
                           kButtonColour);
  closeButton_->onClick().AddListener([this] { closeFullScreen(); });
  fullScreenPanel_ = shade.gameObject();
}

void AdOverlay::presentFullScreen(std::shared_ptr<FullScreenAd> ad) {
  buildFullScreen();
  fullScreenAd_ = std::move(ad);
  fullScreenShownAt_ = ads_.now();
  const bool rewarded = fullScreenAd_->format() == AdFormat::Rewarded;
  if (Text* headline = headline_.get()) {
    headline->setText(rewarded ? "Assista até o fim para ganhar sua recompensa"
                               : "Personalize sua moto e rode pela cidade com os amigos!");
  }
  if (GameObject* panel = fullScreenPanel_.get()) {
    panel->SetActive(true);
  }
  tick(fullScreenShownAt_);
}

void AdOverlay::hideFullScreen() {
  if (GameObject* panel = fullScreenPanel_.get()) panel->SetActive(false);
  fullScreenAd_.reset();
}

void AdOverlay::dismiss(const FullScreenAd& ad) {
  if (fullScreenAd_.get() == &ad) hideFullScreen();
}

void AdOverlay::closeFullScreen() {
  if (!fullScreenAd_) return;
  const AdsSettings& settings = ads_.settings();
  const bool rewarded = fullScreenAd_->format() == AdFormat::Rewarded;
  // An interstitial closes only after its countdown; a rewarded ad any time
  // (closing early forfeits the reward).
  if (!rewarded && ads_.now() - fullScreenShownAt_ < settings.interstitialCloseDelaySeconds) return;
  std::shared_ptr<FullScreenAd> ad = fullScreenAd_;
  hideFullScreen();
  ad->overlayClosed();
}

void AdOverlay::clickFullScreen() {
  if (fullScreenAd_) fullScreenAd_->overlayClicked();
}

// ---------------------------------------------------------------- consent

void AdOverlay::buildConsentForm() {
  if (consentPanel_.alive()) return;
  World& world = ads_.world();
  RectTransform& shade = Stretch(world, "FormularioConsentimento", root());
  shade.gameObject().AddComponent<Image>().setColor(kShadeColour);
  RectTransform& card = Box(world, "Cartao", shade.transform(), {0.5f, 0.5f}, {0, 0}, {1200, 720});
  card.gameObject().AddComponent<Image>().setColor({0.97f, 0.97f, 0.98f, 1});
  Caption(world, "Titulo", card.transform(), {0.5f, 1}, {0, -40}, {1120, 100}, "Sua privacidade", 60, kInk);
  Caption(world, "Mensagem", card.transform(), {0.5f, 0.5f}, {0, 40}, {1080, 280},
          "Mostramos anúncios para manter o jogo gratuito. Podemos usar dados do seu aparelho para "
          "mostrar anúncios personalizados?",
          36, kInk);
  TapTarget(world, "ConsentirAnuncios", card.transform(), {0.5f, 0}, {-270, 60}, {480, 110}, "Consentir",
            {0.10f, 0.45f, 0.85f, 1})
      .onClick()
      .AddListener([this] { answerConsent(ConsentAnswer::Accept); });
  TapTarget(world, "RecusarAnuncios", card.transform(), {0.5f, 0}, {270, 60}, {480, 110}, "Não consentir", kButtonColour)
      .onClick()
      .AddListener([this] { answerConsent(ConsentAnswer::Decline); });
  TapTarget(world, "FecharFormulario", card.transform(), {1, 1}, {-20, -20}, {90, 90}, "X", kButtonColour)
      .onClick()
      .AddListener([this] { answerConsent(ConsentAnswer::Dismiss); });
  consentPanel_ = shade.gameObject();
}

void AdOverlay::presentConsentForm(std::shared_ptr<ConsentForm> form) {
  buildConsentForm();
  consentForm_ = std::move(form);
  consentShownAt_ = ads_.now();
  if (GameObject* panel = consentPanel_.get()) {
    panel->SetActive(true);
  }
}

void AdOverlay::answerConsent(ConsentAnswer answer) {
  if (!consentForm_) return;
  std::shared_ptr<ConsentForm> form = std::move(consentForm_);
  if (GameObject* panel = consentPanel_.get()) panel->SetActive(false);
  form->closed(answer);
}

// ---------------------------------------------------------------- frame

void AdOverlay::tick(double now) {
  const AdsSettings& settings = ads_.settings();
  if (fullScreenAd_) {
    const double shownFor = now - fullScreenShownAt_;
    const bool rewarded = fullScreenAd_->format() == AdFormat::Rewarded;
    std::string line;
    bool canClose = true;
    if (rewarded) {
      if (shownFor >= settings.rewardDelaySeconds) {
        fullScreenAd_->overlayRewardDue(settings.reward);
        line = "Recompensa recebida!";
      } else {
        line = "Recompensa em " + Seconds(settings.rewardDelaySeconds - shownFor) + " s";
      }
    } else if (shownFor < settings.interstitialCloseDelaySeconds) {
      canClose = false;
      line = "Fechar em " + Seconds(settings.interstitialCloseDelaySeconds - shownFor);
    }
    if (Text* countdown = countdown_.get()) countdown->setText(line);
    if (Button* close = closeButton_.get()) {
      close->setInteractable(canClose);
      if (auto* image = close->gameObject().GetComponent<Image>()) {
        image->setColor(canClose ? kButtonColour : Vec4{kButtonColour.x, kButtonColour.y, kButtonColour.z, 0.35f});
      }
    }
  }
  if (consentForm_ && settings.formAnswer && now - consentShownAt_ >= settings.latencySeconds) {
    answerConsent(*settings.formAnswer);
  }
}

}  // namespace engine
