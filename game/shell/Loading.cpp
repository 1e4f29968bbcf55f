/*
 * Schedules the consent check and the menu load as two separate calls that may fall due in either
 * order. Three flags record the check, the open popup and a held-back load, which the check or the
 * answer then releases.
 */
#include "game/shell/Loading.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"

namespace Ridcore {

namespace {

constexpr int kNoAnswer = -1;
constexpr int kAccepted = 0;
constexpr int kDeclined = 1;

}  // namespace

void Loading::Start() {
  Invoke([this] { CheckForGDPR(); }, kConsentDelay);
  Invoke([this] { StartGame(); }, loadingDelay);
}

bool Loading::answerPending() const {
  if (popupShown_) return true;
  // Before the check has run, the stored answer alone decides; afterwards only an open popup holds
  // the load back.
  return !checked_ && engine::Prefs(world()).GetInt(PrefKeys::kConsent, kNoAnswer) == kNoAnswer;
}

void Loading::CheckForGDPR() {
  checked_ = true;
  if (engine::Prefs(world()).GetInt(PrefKeys::kConsent, kNoAnswer) == kNoAnswer) {
    GDPR_Popup->SetActive(true);
    popupShown_ = true;
    world().time().setTimeScale(0);
  } else if (loadWaiting_) {
    // Covers an answer stored after the load was held back but before this check ran.
    StartGame();
  }
}

void Loading::StartGame() {
  if (answerPending()) {
    // Loading now would leave the menu with time stopped and no popup to restart it.
    loadWaiting_ = true;
    return;
  }
  loadWaiting_ = false;
  world().scenes().LoadSceneAsync(SceneIds::kMenu);
}

void Loading::Answer(int value) {
  engine::Prefs(world()).SetInt(PrefKeys::kConsent, value);
  GDPR_Popup->SetActive(false);
  popupShown_ = false;
  world().time().setTimeScale(1);
  if (loadWaiting_) StartGame();
}

void Loading::OnUserClickAccept() { Answer(kAccepted); }

void Loading::OnUserClickCancel() { Answer(kDeclined); }

void Loading::OnUserClickPrivacyPolicy() { world().application().OpenURL(privacyPolicyUrl); }

}  // namespace Ridcore
