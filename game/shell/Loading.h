#pragma once
// The loading scene's start-up: the consent check 1 s after the scene starts
// and the load of the menu `loadingDelay` seconds after it, both counted in
// game time. While no consent answer is stored under "npa" (-1 or absent)
// the check shows the popup and stops game time (time scale 0), so the
// pending load waits; accept stores 0, cancel stores 1, and both hide the
// popup and let time run again. A load that falls due before the answer
// (a `loadingDelay` not above the check's delay) waits for the answer and
// follows it at once.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class Loading : public engine::Behaviour {
 public:
  explicit Loading(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  // Game seconds from the scene's start to the load of the menu.
  float loadingDelay = 2;
  // The consent popup.
  engine::Handle<engine::GameObject> GDPR_Popup;
  // Opened by the privacy-policy button.
  std::string privacyPolicyUrl;

  // Game seconds from the scene's start to the consent check.
  static constexpr float kConsentDelay = 1;

  // ---- Buttons of the popup ----
  void OnUserClickAccept();
  void OnUserClickCancel();
  void OnUserClickPrivacyPolicy();

  // ---- Scheduled calls ----
  void CheckForGDPR();
  void StartGame();

 protected:
  void Start() override;

 private:
  void Answer(int value);
  bool answerPending() const;

  bool checked_ = false;
  bool popupShown_ = false;
  bool loadWaiting_ = false;
};

}  // namespace Ridcore
