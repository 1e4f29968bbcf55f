#pragma once
// The wallet: shows the stored balance as Brazilian currency, sells one-time
// paid buttons and grants balance from an add-balance panel up to a number
// of clicks counted across runs.
//
// A paid button is charged once, remembered under "ButtonClicked_" + its
// object's name (the link buttons share the scheme) and hidden at every later
// start. The add-balance opener is withdrawn for good after the last allowed
// click. The wallet holds the balance through a BalanceAccount, so its saves
// (after each change, on pause and on quit) never lose what the HUD's
// earnings stored meanwhile, and its price test sees the HUD's spending.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/city/BalanceAccount.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Ridcore {

class SpecialButtonManager : public engine::Behaviour {
 public:
  struct SpecialButton {
    // Carries the paid button; its name identifies the purchase.
    engine::Handle<engine::GameObject> buttonObject;
    int32_t requiredSaldo = 0;
  };

  explicit SpecialButtonManager(engine::GameObject& owner);

  // ---- Scene settings ----
  std::vector<SpecialButton> specialButtons;
  engine::Handle<engine::Text> carteiraText;
  engine::Handle<engine::Button> adicionarSaldoButton;
  engine::Handle<engine::Button> ativarSaldoButton;
  engine::Handle<engine::Button> desativarSaldoButton;
  engine::Handle<engine::GameObject> painel;
  int32_t saldoIncrement = 200;
  int32_t maxAdicionarSaldoButtonClicks = 4;

  // ---- State ----
  int32_t adicionarSaldoButtonClickCount = 0;

  int32_t saldo() const { return balance_.value(); }

  void UpdateCarteiraUI();
  void LoadSaldo();
  void SaveSaldo();
  void SaveAdicionarSaldoButtonClickCount();
  void OnAdicionarSaldoButtonClick();
  void AtivarSaldoButtons();
  void DesativarSaldoButtons();
  void OnSpecialButtonClick(engine::GameObject& button, int32_t requiredSaldo);
  // Forgets the add-balance clicks and restores the start visibility.
  void ResetButtonAndPanelStates();
  engine::Routine FindAndAssignSpecialButtons();

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void setUpPaidButton(const SpecialButton& entry);
  void closePanel();

  // Shows the balance when the label lags behind the copy.
  void showIfChanged();

  BalanceAccount balance_;
  std::optional<int32_t> shownSaldo_;
};

}  // namespace Ridcore
