/*
 * Load waits out the configured latency, then passes on either a new form or error 2. Show hands
 * the form to the overlay, and closed takes the answer back.
 */
#include "engine/ads/ConsentForm.h"

#include <utility>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/Ads.h"
#include "engine/core/World.h"

namespace engine {

void ConsentForm::Load(World& world, LoadDone onDone) {
  Ads& ads = world.system<Ads>();
  ads.after(ads.settings().latencySeconds, [&ads, onDone = std::move(onDone)] {
    std::shared_ptr<ConsentForm> form;
    std::optional<FormError> error;
    if (ads.consentInformation().IsConsentFormAvailable()) {
      form = std::make_shared<ConsentForm>(ads);
    } else {
      error = FormError{2, "No consent form is available."};
    }
    if (onDone) ads.deliver([onDone, form, error] { onDone(form, error); });
  });
}

void ConsentForm::Show(ShowDone onDone) {
  if (shown_) {
    if (onDone) ads_.deliver([onDone] { onDone(FormError{3, "The consent form was already shown."}); });
    return;
  }
  shown_ = true;
  onShown_ = std::move(onDone);
  // shared_from_this needs a shared_ptr that already owns the form, as Load's make_shared
  // provides; otherwise it throws std::bad_weak_ptr.
  ads_.overlay().presentConsentForm(shared_from_this());
}

void ConsentForm::closed(ConsentAnswer answer) {
  // A repeated close stops here, so the first answer stands and the moved-from onShown_ is not
  // used again.
  if (closed_) return;
  closed_ = true;
  ads_.consentInformation().answer(answer);
  if (onShown_) ads_.deliver([done = std::move(onShown_)] { done(std::nullopt); });
}

}  // namespace engine
