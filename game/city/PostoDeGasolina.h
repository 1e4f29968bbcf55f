#pragma once
// The gas station and the bike's fuel tank.
//
// Fuel is used in proportion to the distance the player's object moves (all
// three axes, teleports included). At or below the low mark the bike is
// slowed; an empty tank holds it still and offers a free emergency refill
// (button, panel and dismiss button, shown as a chain). Near the pump marker
// a refuel button sells a fixed amount of fuel per click against the
// balance of the ProximityActivator, re-read before the price test. The tank
// is shown on a slider and not stored: every scene load starts at the
// initial level.
//
// The player is searched by tag until found, and again whenever that object
// dies (a re-spawned bike). The stop uses HoldStill with its own reason, so
// a refill never frees a bike something else holds.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace Ridcore {

class ProximityActivator;

class PostoDeGasolina : public engine::Behaviour {
 public:
  explicit PostoDeGasolina(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // ---- Scene settings ----
  std::vector<std::string> playerTags;
  // The pump marker.
  engine::Handle<engine::GameObject> cubo;
  engine::Handle<engine::Button> abastecerButton;
  engine::Handle<engine::Button> emergenciaButton;
  engine::Handle<engine::Button> desativarEmergenciaButton;
  // Shows the fuel level (required).
  engine::Handle<engine::Slider> combustivelSlider;
  float distanciaDeAtivacao = 5;
  float valorCombustivelMax = 100;
  float valorCombustivelInicial = 100;
  // Litres per metre moved.
  float gastoCombustivelPorDistancia = 0.01f;
  float limiteCombustivelBaixo = 20;
  // Pull of the low-fuel slow-down on the velocity, per second.
  float desacelerarVelocidade = 0.5f;
  float valorPorLitro = 10;
  // Share of the capacity the emergency refill gives.
  float porcentagemEmergencia = 0.25f;
  engine::Handle<engine::GameObject> playerSlot;
  engine::Handle<ProximityActivator> proximityActivator;
  engine::Handle<engine::GameObject> painelEmergencia;
  float quantidadeCombustivelPorClique = 10;

  // ---- State ----
  float nivelCombustivel = 0;
  engine::Vec3 ultimaPosicao{0, 0, 0};
  engine::Handle<engine::Rigidbody> rb;
  bool estaPerto = false;

  void OnAbastecerButtonClick();
  void OnEmergenciaButtonClick();
  void OnDesativarEmergenciaButtonClick();
  // One search over the tags; true when the player was found.
  bool FindAndAssignPlayer();
  engine::Routine AttemptToFindPlayer();

 protected:
  void Start() override;
  void Update() override;

 private:
  void searchPlayer();
  void showLevel();
  void useFuel(const engine::Vec3& position, float dt);
  void stopBike();
  void releaseBike();
  void showEmergencyOffer(bool shown);

  bool searching_ = false;
};

}  // namespace Ridcore
