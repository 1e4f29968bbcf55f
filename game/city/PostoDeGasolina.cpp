/*
 * Runs a fuel tank that drains with the distance the tagged player object moves. Start sets the
 * level, looks for the player and wires up the buttons, which stay hidden at first. Update either
 * resumes the search or switches the pump button and burns fuel through useFuel(). When the tank
 * runs dry, stopBike() holds the bike, and only the two refill handlers let it go through
 * releaseBike(), so a new way of adding fuel must release it as well.
 */
#include "game/city/PostoDeGasolina.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/city/ProximityActivator.h"
#include "game/common/HoldStill.h"

namespace Ridcore {

using engine::GameObject;
namespace math = engine::math;

namespace {
// Seconds between two searches while no player is found.
constexpr float kSearchWait = 0.5f;

// Hides the button until its moment comes and registers the click under `owner`. A missing button
// is only logged, so the rest of Start still runs.
void SetUpButton(engine::Button* button, engine::Behaviour& owner, std::function<void()> onClick,
                 const char* missing) {
  if (!button) {
    owner.world().log().error(missing);
    return;
  }
  button->gameObject().SetActive(false);
  button->onClick().AddListener(owner, std::move(onClick));
}

void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void PostoDeGasolina::Start() {
  // Set before the search below, because FindAndAssignPlayer() holds the bike when the level is
  // zero.
  nivelCombustivel = valorCombustivelInicial;
  if (engine::Slider* slider = combustivelSlider.get()) slider->setMaxValue(valorCombustivelMax);
  showLevel();
  searchPlayer();
  SetUpButton(abastecerButton.get(), *this, [this] { OnAbastecerButtonClick(); },
              "Botão de abastecimento não vinculado.");
  SetUpButton(emergenciaButton.get(), *this, [this] { OnEmergenciaButtonClick(); },
              "Botão de emergência não vinculado.");
  if (GameObject* panel = painelEmergencia.get()) {
    panel->SetActive(false);
  } else {
    world().log().error("Panel de emergência não vinculado.");
  }
  SetUpButton(desativarEmergenciaButton.get(), *this, [this] { OnDesativarEmergenciaButtonClick(); },
              "Botão de desativação não vinculado.");
  if (!proximityActivator) proximityActivator.reset(world().FindObjectOfType<ProximityActivator>());
}

// ---------------------------------------------------------------- player search

bool PostoDeGasolina::FindAndAssignPlayer() {
  // Tags are tried in list order and the first one that finds an object wins.
  for (const std::string& tag : playerTags) {
    GameObject* found = world().FindWithTag(tag);
    if (!found) continue;
    playerSlot.reset(found);
    world().log().info("Jogador encontrado com a tag '" + tag + "' e slot preenchido.");
    // Distance counts from where the player was found, so the gap between an old bike and a new
    // one burns no fuel.
    ultimaPosicao = found->transform().position();
    rb.reset(found->GetComponent<engine::Rigidbody>());
    // A bike found while the tank is empty (a new one after a re-spawn)
    // stands still like the one that ran dry.
    if (nivelCombustivel <= 0) stopBike();
    return true;
  }
  return false;
}

void PostoDeGasolina::searchPlayer() {
  // One direct attempt comes first; searching_ then keeps a second coroutine from starting while
  // one is waiting.
  if (FindAndAssignPlayer() || searching_) return;
  world().log().warning("Nenhum jogador encontrado com as tags especificadas. Tentando novamente...");
  StartCoroutine(AttemptToFindPlayer());
}

engine::Routine PostoDeGasolina::AttemptToFindPlayer() {
  searching_ = true;
  // Looks again after each wait until the slot is filled, then clears the flag so that Update can
  // start another search after a later loss.
  while (!playerSlot) {
    co_await engine::WaitForSeconds{kSearchWait};
    FindAndAssignPlayer();
  }
  searching_ = false;
}

// ---------------------------------------------------------------- every frame

void PostoDeGasolina::Update() {
  GameObject* player = playerSlot.get();
  if (!player) {
    // The player's object died (a re-spawned bike): look for the new one.
    if (!searching_) searchPlayer();
    return;
  }
  // A missing pump marker ends the frame here, before any fuel is used.
  const GameObject* pump = cubo.get();
  if (!pump) return;

  const engine::Vec3 position = player->transform().position();
  const bool near = math::Distance(position, pump->transform().position()) <= distanciaDeAtivacao;
  // The button is touched only when the player crosses the distance, not on each frame.
  if (near != estaPerto) {
    estaPerto = near;
    if (engine::Button* button = abastecerButton.get()) button->gameObject().SetActive(near);
  }
  // Skipped at zero, so the emergency offer opens once when the tank runs dry and stays closed
  // after it is dismissed.
  if (nivelCombustivel > 0) useFuel(position, world().time().deltaTime());
}

void PostoDeGasolina::useFuel(const engine::Vec3& position, float dt) {
  // With the default rate of 0.01, moving 100 metres uses 1 litre.
  nivelCombustivel -= math::Distance(ultimaPosicao, position) * gastoCombustivelPorDistancia;
  showLevel();
  ultimaPosicao = position;
  engine::Rigidbody* body = rb.get();
  if (nivelCombustivel <= limiteCombustivelBaixo && body) {
    // At a pull of 0.5 and a frame of 0.02 seconds, the velocity loses 1%. The clamp keeps a very
    // long frame from reversing it.
    const float pull = math::Clamp(desacelerarVelocidade * dt, 0.0f, 1.0f);
    body->setVelocity(body->velocity() * (1 - pull));
  }
  if (nivelCombustivel > 0) return;
  nivelCombustivel = 0;
  showLevel();
  // Without a Rigidbody there is nothing to hold, so no offer is made either.
  if (!body) return;
  stopBike();
  showEmergencyOffer(true);
}

void PostoDeGasolina::showLevel() {
  if (engine::Slider* slider = combustivelSlider.get()) slider->setValue(nivelCombustivel);
}

void PostoDeGasolina::stopBike() {
  if (engine::Rigidbody* body = rb.get()) HoldStill::hold(*body, HoldStill::kFuel);
}

void PostoDeGasolina::releaseBike() {
  if (engine::Rigidbody* body = rb.get()) HoldStill::release(*body, HoldStill::kFuel);
}

void PostoDeGasolina::showEmergencyOffer(bool shown) {
  engine::Button* emergency = emergenciaButton.get();
  GameObject* panel = painelEmergencia.get();
  engine::Button* dismiss = desativarEmergenciaButton.get();
  if (!shown) {
    if (emergency) emergency->gameObject().SetActive(false);
    Show(panel, false);
    if (dismiss) dismiss->gameObject().SetActive(false);
    return;
  }
  // A chain: a missing element keeps the ones after it hidden.
  if (!emergency) return;
  emergency->gameObject().SetActive(true);
  if (!panel) return;
  panel->SetActive(true);
  if (!dismiss) return;
  dismiss->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- clicks

void PostoDeGasolina::OnAbastecerButtonClick() {
  ProximityActivator* wallet = proximityActivator.get();
  if (!wallet) return;
  if (nivelCombustivel >= valorCombustivelMax) return;
  // The wallet may have spent money since the balance was last read.
  wallet->RefreshSaldo();
  if (quantidadeCombustivelPorClique * valorPorLitro > static_cast<float>(wallet->GetSaldo())) {
    world().log().warning("Saldo insuficiente ou combustível já cheio.");
    return;
  }
  // Read before the level changes, since only a bike that ran dry has to be released.
  const bool wasEmpty = nivelCombustivel <= 0;
  // Only what fits is added and charged: at 95 of 100, a click of 10 adds 5 litres, which cost 50
  // at 10 per litre.
  const float added = std::min(quantidadeCombustivelPorClique, valorCombustivelMax - nivelCombustivel);
  nivelCombustivel = std::min(nivelCombustivel + added, valorCombustivelMax);
  showLevel();
  // Bounded before the conversion: a scene's absurd price saturates the balance instead of overflowing.
  const double cost = std::min(std::floor(static_cast<double>(added) * valorPorLitro), 1e18);
  // The floor drops fractions, so 3.75 litres at 10 per litre cost 37. The wallet stores the new
  // balance within this call.
  wallet->AddSaldo(-static_cast<int64_t>(cost));
  if (wasEmpty) releaseBike();
}

void PostoDeGasolina::OnEmergenciaButtonClick() {
  // The free refill works only from an empty tank; a click after a paid refill gives nothing.
  if (nivelCombustivel > 0) return;
  // With the defaults this is 100 * 0.25 = 25 litres.
  nivelCombustivel = valorCombustivelMax * porcentagemEmergencia;
  showLevel();
  // A share of 0 leaves the tank empty, and the bike then stays held.
  if (nivelCombustivel > 0) releaseBike();
  showEmergencyOffer(false);
}

void PostoDeGasolina::OnDesativarEmergenciaButtonClick() { showEmergencyOffer(false); }

}  // namespace Ridcore
