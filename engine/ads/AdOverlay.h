#pragma once
// Draws the platform's ads over the game: banners at their screen
// positions, the full-screen interstitial and rewarded ads with their
// countdowns and close button, and the consent form. Everything lives on
// one canvas, "CamadaDeAnuncios", in the persistent scene, above every
// scene's own UI, so an ad stays up across a scene load.
//
// The player's taps arrive through the canvas's buttons: "FecharAnuncio"
// closes a full-screen ad (once its countdown allows), "AnuncioConteudo"
// is the ad itself (a click), and the consent form has "ConsentirAnuncios",
// "RecusarAnuncios" and "FecharFormulario".

#include <map>
#include <memory>

#include "engine/ads/AdTypes.h"
#include "engine/core/Handle.h"

namespace engine {

class Ads;
class Button;
class ConsentForm;
class FullScreenAd;
class GameObject;
class Text;
class Transform;
enum class ConsentAnswer;

class AdOverlay {
 public:
  explicit AdOverlay(Ads& ads) : ads_(ads) {}

  // ---- Banners: one hidden panel per view, shown while loaded ----
  int addBanner(AdSize size, AdPosition position);
  void showBanner(int id, bool visible);
  void removeBanner(int id);

  // ---- Full-screen ads: one at a time ----
  bool showingFullScreen() const { return static_cast<bool>(fullScreenAd_); }
  void presentFullScreen(std::shared_ptr<FullScreenAd> ad);
  // Takes the ad down without events (the ad was destroyed).
  void dismiss(const FullScreenAd& ad);

  // ---- Consent form ----
  bool showingConsentForm() const { return static_cast<bool>(consentForm_); }
  void presentConsentForm(std::shared_ptr<ConsentForm> form);

  // Countdowns, the timed reward and a scripted consent answer.
  void tick(double now);

  // ---- The player's taps (the overlay's buttons call these) ----
  void closeFullScreen();
  void clickFullScreen();
  void answerConsent(ConsentAnswer answer);

 private:
  Transform& root();
  void buildFullScreen();
  void buildConsentForm();
  void hideFullScreen();

  Ads& ads_;
  Handle<GameObject> root_;
  std::map<int, Handle<GameObject>> banners_;
  int nextBannerId_ = 0;

  Handle<GameObject> fullScreenPanel_;
  Handle<Text> headline_;
  Handle<Text> countdown_;
  Handle<Button> closeButton_;
  std::shared_ptr<FullScreenAd> fullScreenAd_;
  double fullScreenShownAt_ = 0;

  Handle<GameObject> consentPanel_;
  std::shared_ptr<ConsentForm> consentForm_;
  double consentShownAt_ = 0;
};

}  // namespace engine
