#pragma once
// The consent platform's own form, drawn over the game by the overlay.
//
//   ConsentForm::Load(world, [](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
//     if (form) form->Show([](std::optional<FormError> error) { ... });
//   });
//
// The form closes with the player's answer (consent, no consent) or
// dismissed; the answer goes to the World's ConsentInformation before the
// show's completion runs. A form shows once; load another to ask again.

#include <functional>
#include <memory>
#include <optional>

#include "engine/ads/ConsentInformation.h"

namespace engine {

class Ads;
class World;

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  using LoadDone = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
  using ShowDone = std::function<void(std::optional<FormError>)>;

  // Loads a form; fails when no form is available (update first).
  static void Load(World& world, LoadDone onDone);

  void Show(ShowDone onDone);
  bool shown() const { return shown_; }

  explicit ConsentForm(Ads& ads) : ads_(ads) {}

 private:
  friend class AdOverlay;
  // The overlay's close: the answer is stored, then the completion raised.
  void closed(ConsentAnswer answer);

  Ads& ads_;
  bool shown_ = false;
  bool closed_ = false;
  ShowDone onShown_;
};

}  // namespace engine
