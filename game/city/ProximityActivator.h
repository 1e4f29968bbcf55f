#pragma once
// The player's money on the riding scene's HUD: the balance ("R$" label,
// stored as "Saldo"), the wheelie bonus and the delivery run.
//
// - Wheelie bonus: while the player's bike reports a wheelie the bonus grows
//   with game time in a pulsing "+R$" label; when the wheelie ends the bonus,
//   rounded half to even, is added to the balance.
// - Delivery: near the pickup point a pickup button shows; pressing it shows
//   the cargo object and one GPS object picked at random; reaching any
//   drop-off point then pays a random reward of 300..699.
//
// The player is searched by tag every frame. While the blocking button is
// shown nothing is counted, paid or switched. The balance is shared with the
// wallet through a BalanceAccount, so no holder's save loses the other's
// money; the gas station spends through AddSaldo after RefreshSaldo.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/city/BalanceAccount.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Ridcore {

class ProximityActivator : public engine::Behaviour {
 public:
  explicit ProximityActivator(engine::GameObject& owner);

  // ---- Scene settings ----
  // The pickup point (required).
  engine::Handle<engine::GameObject> targetObject;
  engine::Handle<engine::Button> activateButton;
  // Tried in order for the player's object.
  std::vector<std::string> playerTags;
  // Tag of the cargo object, looked up at start.
  std::string objectTagToActivate;
  // Reach (metres, 3D) of the pickup point and of the drop-off points.
  float activationDistance = 5;
  engine::Handle<engine::GameObject> objectToActivate;
  std::vector<engine::Handle<engine::GameObject>> gpsObjects;
  std::vector<std::string> gpsTags;
  // The drop-off points.
  std::vector<engine::Handle<engine::GameObject>> finalizarObjects;
  engine::Handle<engine::Text> saldoText;
  engine::Handle<engine::Text> wheelieText;
  float wheelieBonusRate = 5;
  float textPulseSpeed = 1;
  float maxTextScale = 1.2f;
  // While this button's object is shown, nothing is counted or switched.
  engine::Handle<engine::Button> disableWheelieButton;

  // ---- State ----
  engine::Handle<engine::GameObject> player;
  bool isNear = false;
  bool isObjectActivated = false;
  float wheelieBonus = 0;
  bool isCountingWheelie = false;
  engine::Vec3 originalTextScale{1, 1, 1};
  float pulseTime = 0;

  // ---- Balance ----
  int32_t GetSaldo() const { return balance_.value(); }
  // Sets the balance outright, shows and stores it.
  void SetSaldo(int32_t novoSaldo);
  // Adds `delta` (negative to spend), saturated, then shows and stores it.
  void AddSaldo(int64_t delta);
  // Re-reads the stored balance (the wallet may have changed it); call
  // before a price test.
  void RefreshSaldo();
  void UpdateSaldoUI();
  void SaveSaldo();
  void LoadSaldo();

  void OnActivateButtonClick();
  engine::GameObject* FindPlayerWithTags(const std::vector<std::string>& tags) const;
  engine::Routine FindAndAssignObjectToActivate();
  engine::Routine FindAndAssignGPS();
  engine::Routine HideWheelieTextAfterDelay(float delay);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool onWheelie() const;
  void countWheelie(float dt);
  void payWheelie();
  void testDropOffs();
  void switchPickupButton(float distance);

  // Shows the balance when the label lags behind the copy (the wallet's
  // changes, a save that merged them).
  void showIfChanged();

  BalanceAccount balance_;
  std::optional<int32_t> shownSaldo_;
};

}  // namespace Ridcore
