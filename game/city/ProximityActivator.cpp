/*
 * Runs the delivery loop and the wallet it pays into. Start loads the balance and launches the
 * coroutines that look up the cargo and the GPS objects. The pickup button shows the cargo and one
 * random GPS object; reaching a drop-off hides them and pays a random reward. Update finds the
 * player and refreshes the balance first, then handles the wheelie bonus, the drop-offs and the
 * pickup button in that order. Earnings go through balance_ and are saved before the label is
 * redrawn, so the label shows the stored sum.
 */
#include "game/city/ProximityActivator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/text/CurrentCulture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/city/Money.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

using engine::GameObject;
namespace math = engine::math;

namespace {
constexpr float kFinderWait = 0.1f;
constexpr float kWheelieLabelLinger = 2;
constexpr int kRewardMin = 300;
constexpr int kRewardEnd = 700;  // exclusive

void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

ProximityActivator::ProximityActivator(GameObject& owner) : engine::Behaviour(owner), balance_(owner.world()) {}

// ---------------------------------------------------------------- balance

void ProximityActivator::LoadSaldo() { balance_.load(); }

void ProximityActivator::SaveSaldo() { balance_.save(); }

void ProximityActivator::UpdateSaldoUI() {
  engine::Text* label = saldoText.get();
  if (!label) {
    world().log().warning("Componente de texto para saldo não está vinculado.");
    return;
  }
  label->setText("R$" + engine::CurrentCulture(world()).formatFixed(balance_.value(), 2));
  // Remembered so that showIfChanged() rebuilds the text only for a different amount.
  shownSaldo_ = balance_.value();
}

void ProximityActivator::showIfChanged() {
  // The label is tested first because UpdateSaldoUI() logs a warning when it is missing, and this
  // runs on every frame.
  if (saldoText && shownSaldo_ != balance_.value()) UpdateSaldoUI();
}

void ProximityActivator::SetSaldo(int32_t novoSaldo) {
  balance_.set(novoSaldo);
  UpdateSaldoUI();
  SaveSaldo();
}

void ProximityActivator::AddSaldo(int64_t delta) {
  balance_.change(delta);
  // Saved before it is shown, because save() brings in what another holder stored meanwhile: a
  // copy of 500, a delta of -100 and a store now at 650 give 550.
  SaveSaldo();
  UpdateSaldoUI();
}

void ProximityActivator::RefreshSaldo() {
  balance_.refresh();
  showIfChanged();
}

// ---------------------------------------------------------------- start

void ProximityActivator::Start() {
  LoadSaldo();
  UpdateSaldoUI();

  if (engine::Button* button = activateButton.get()) {
    button->onClick().AddListener(*this, [this] { OnActivateButtonClick(); });
    button->gameObject().SetActive(false);
    world().log().info("Botão configurado corretamente.");
  } else {
    world().log().error("Botão não foi vinculado ao script.");
  }

  if (engine::Text* label = wheelieText.get()) {
    // The scene's own scale is taken before countWheelie() first changes it, as the base of the
    // pulse.
    originalTextScale = label->transform().localScale();
    label->gameObject().SetActive(false);
  }

  StartCoroutine(FindAndAssignObjectToActivate());
  StartCoroutine(FindAndAssignGPS());
}

// Retries until the tag leads to an object, then keeps a handle to it and hides it. The pickup
// click later shows the cargo through that handle, without another search.
engine::Routine ProximityActivator::FindAndAssignObjectToActivate() {
  while (true) {
    if (objectTagToActivate.empty()) {
      world().log().error("A tag do objeto para ativar não foi especificada.");
    } else if (GameObject* found = world().FindWithTag(objectTagToActivate)) {
      objectToActivate.reset(found);
      world().log().info("Objeto com a tag " + objectTagToActivate + " encontrado e atribuído ao slot.");
      found->SetActive(false);
      world().log().info("Objeto encontrado desativado no início.");
      co_return;
    } else {
      world().log().warning("Nenhum objeto encontrado com a tag: " + objectTagToActivate);
    }
    co_await engine::WaitForSeconds{kFinderWait};
  }
}

// Waits only for the tag list to be filled. Each tag is then searched once, and one that finds
// nothing is skipped with a warning.
engine::Routine ProximityActivator::FindAndAssignGPS() {
  while (gpsTags.empty()) {
    world().log().error("A lista de tags GPS está vazia.");
    co_await engine::WaitForSeconds{kFinderWait};
  }
  for (const std::string& tag : gpsTags) {
    GameObject* found = world().FindWithTag(tag);
    if (!found) {
      world().log().warning("Nenhum objeto encontrado com a tag: " + tag);
      continue;
    }
    // An object already in the list is left as it is; a second entry would double its chance in
    // the random pick.
    const bool listed = std::any_of(gpsObjects.begin(), gpsObjects.end(),
                                    [found](const auto& gps) { return gps.get() == found; });
    if (listed) continue;
    gpsObjects.emplace_back(found);
    world().log().info("Objeto com a tag " + tag + " encontrado e adicionado à lista GPS.");
    found->SetActive(false);
    world().log().info("Objeto GPS encontrado desativado no início.");
  }
}

engine::Routine ProximityActivator::HideWheelieTextAfterDelay(float delay) {
  co_await engine::WaitForSeconds{delay};
  // If this fires during a new wheelie, countWheelie() turns the label on again.
  if (engine::Text* label = wheelieText.get()) label->gameObject().SetActive(false);
}

// ---------------------------------------------------------------- every frame

GameObject* ProximityActivator::FindPlayerWithTags(const std::vector<std::string>& tags) const {
  for (const std::string& tag : tags) {
    if (GameObject* found = world().FindWithTag(tag)) return found;
  }
  return nullptr;
}

void ProximityActivator::Update() {
  // Assigned anew on each frame, so a bike that lost its tag is not kept as the player.
  player.reset(FindPlayerWithTags(playerTags));
  // The wallet may have stored earnings or purchases since the last frame.
  RefreshSaldo();

  const engine::Button* blocking = disableWheelieButton.get();
  // While this button is visible the frame ends here, before the wheelie, drop-off and pickup
  // steps. A bonus being counted keeps its amount until the button is gone.
  if (blocking && blocking->gameObject().activeInHierarchy()) {
    world().log().info("Botão de desativação do wheelie está ativo. Função de bônus do wheelie desativada.");
    return;
  }
  if (!player) {
    world().log().warning("Nenhum jogador com as tags especificadas foi encontrado.");
    return;
  }

  const float dt = world().time().deltaTime();
  // The bonus grows while the wheelie lasts and is paid on the first frame without one.
  if (onWheelie()) {
    countWheelie(dt);
  } else if (isCountingWheelie) {
    payWheelie();
  }

  const GameObject* target = targetObject.get();
  // A missing target counts as infinitely far away, so switchPickupButton() needs no case of its
  // own for it.
  const float toPickup =
      target ? math::Distance(player->transform().position(), target->transform().position()) : math::kInfinity;
  testDropOffs();
  switchPickupButton(toPickup);
}

bool ProximityActivator::onWheelie() const {
  // A player without this component counts as not on a wheelie.
  const auto* bike = player ? player->GetComponent<ControladorDaMoto>() : nullptr;
  return bike && bike->isOnWheelie;
}

void ProximityActivator::countWheelie(float dt) {
  engine::Text* label = wheelieText.get();
  if (label && !label->gameObject().activeInHierarchy()) label->gameObject().SetActive(true);
  if (!isCountingWheelie) {
    isCountingWheelie = true;
    wheelieBonus = 0;
    if (label) label->transform().setLocalScale(originalTextScale);
  }
  wheelieBonus += wheelieBonusRate * dt;
  pulseTime += dt * textPulseSpeed;
  if (!label) return;
  // Folds the time into 0 to 2 and turns it into a triangle wave that peaks at phase 1: a
  // pulseTime of 2.5 gives phase 0.5 and pulse 0.5.
  const float phase = pulseTime - 2 * std::floor(pulseTime / 2);
  const float pulse = 1 - std::fabs(phase - 1);
  // Pulse 0 leaves the original scale and pulse 1 gives maxTextScale times it; with a maximum of
  // 1.5, pulse 0.5 gives 1.25.
  label->transform().setLocalScale(originalTextScale * (1 + (maxTextScale - 1) * pulse));
  label->setText("+R$" + engine::CurrentCulture(world()).formatFixed(wheelieBonus, 2));
}

void ProximityActivator::payWheelie() {
  // The balance holds whole units, so a bonus of 12.5 pays 12 and one of 13.5 pays 14. The label
  // is then set to the amount really paid.
  const int32_t amount = Money::roundHalfEven(wheelieBonus);
  balance_.change(amount);
  if (engine::Text* label = wheelieText.get()) {
    label->setText("+R$" + engine::CurrentCulture(world()).formatFixed(amount, 2));
    StartCoroutine(HideWheelieTextAfterDelay(kWheelieLabelLinger));
  }
  SaveSaldo();
  UpdateSaldoUI();
  // Cleared so that Update pays each wheelie once.
  isCountingWheelie = false;
}

void ProximityActivator::testDropOffs() {
  for (const auto& entry : finalizarObjects) {
    GameObject* dropOff = entry.get();
    if (!dropOff) continue;
    // The flag is cleared at the first drop-off in reach, so one pickup pays once even when two
    // drop-offs are close together.
    if (!isObjectActivated) continue;
    if (math::Distance(player->transform().position(), dropOff->transform().position()) > activationDistance) continue;

    Show(objectToActivate.get(), false);
    isObjectActivated = false;
    world().log().info("Jogador está próximo do 'finalizar'. Objeto ativado desativado.");
    for (const auto& gps : gpsObjects) {
      GameObject* shown = gps.get();
      if (!shown || !shown->activeInHierarchy()) continue;
      shown->SetActive(false);
      world().log().info("Objeto GPS " + shown->name() + " desativado.");
      // A pickup click leaves at most one GPS object showing, so the search stops at the first
      // active one.
      break;
    }
    dropOff->SetActive(false);
    world().log().info("Objeto relacionado ao finalizar desativado: " + dropOff->name());
    // The end is exclusive, so rewards run from 300 to 699.
    const int reward = world().random().Range(kRewardMin, kRewardEnd);
    balance_.change(reward);
    world().log().info("Saldo incrementado em: " + std::to_string(reward));
    SaveSaldo();
    UpdateSaldoUI();
  }
}

void ProximityActivator::switchPickupButton(float distance) {
  engine::Button* button = activateButton.get();
  // A distance of exactly activationDistance counts as near. isNear limits the switching and the
  // log lines to the frame of the crossing, and it is kept up to date even without a button.
  if (distance <= activationDistance) {
    if (isNear) return;
    isNear = true;
    if (!button) return;
    button->gameObject().SetActive(true);
    world().log().info("Jogador está próximo do alvo. Botão ativado.");
  } else {
    if (!isNear) return;
    isNear = false;
    if (!button) return;
    button->gameObject().SetActive(false);
    world().log().info("Jogador está distante do alvo. Botão desativado.");
  }
}

// ---------------------------------------------------------------- pickup

void ProximityActivator::OnActivateButtonClick() {
  if (GameObject* cargo = objectToActivate.get()) {
    world().log().info("Botão clicado. Tentando ativar objeto: " + cargo->name());
    cargo->SetActive(true);
    // Opens the drop-offs: testDropOffs() ignores them until this is set.
    isObjectActivated = true;
    world().log().info("Objeto " + cargo->name() + " ativado.");
  } else {
    world().log().warning("Nenhum objeto vinculado para ativar.");
  }
  if (gpsObjects.empty()) {
    world().log().warning("Nenhum objeto GPS vinculado para ativar.");
    return;
  }
  // All are hidden first, so a second click before the delivery does not leave two of them
  // showing.
  for (const auto& gps : gpsObjects) Show(gps.get(), false);
  // The list is not empty here, so the range is valid; with three objects the pick is 0, 1 or 2.
  const int pick = world().random().Range(0, static_cast<int>(gpsObjects.size()));
  GameObject* chosen = gpsObjects[static_cast<size_t>(pick)].get();
  // The pick may fall on an object that has died; no GPS object is then shown for this pickup.
  if (!chosen) return;
  world().log().info("Botão clicado. Tentando ativar GPS: " + chosen->name());
  chosen->SetActive(true);
  world().log().info("Objeto GPS " + chosen->name() + " ativado.");
}

}  // namespace Ridcore
