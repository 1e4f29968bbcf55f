#pragma once
// A follower of the city that chases the player: every physics step it
// heads for the mean position of the active objects bearing its target
// tags, steers around houses by probing with rays against the house
// layers, slows as it closes in and stops at a short distance, tilts with
// the ground, turns to face its motion and spins its wheels to its speed.
// It moves its body by position moves, not forces.
//
// The obstacle probes are as wide as the follower (sphere casts of half its
// width), so it never cuts a house's corner with its flank. A desired
// distance that is not above 0 asks for the top speed at any range and
// probes no obstacles. The ground probe ignores the follower's own
// colliders. Disabling it puts it back where it started.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace Ridcore {

class SeguirMoto : public engine::Behaviour {
 public:
  explicit SeguirMoto(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Circumference of a wheel of radius 0.3 m.
  static constexpr float kWheelCircumference = 1.8849558f;
  static constexpr int kAvoidanceTries = 18;

  // ---- Scene settings ----
  std::vector<std::string> alvosTags;
  std::vector<engine::Handle<engine::GameObject>> rodas;
  float velocidadeMaxima = 10;
  float aceleracao = 5;
  float desaceleracao = 7;
  float distanciaDesejada = 3;
  float distanciaParar = 1;
  float bufferDistancia = 0.5f;

  // ---- Run time ----
  engine::Handle<engine::Rigidbody> rb;
  engine::Vec3 velocidadeAtual{0, 0, 0};
  float velocidadeAtualMagnitude = 0;
  bool indoParaFrente = true;
  float ultimoAnguloTentado = 0;

  float incrementoAngulo = 10;
  engine::Vec3 posicaoInicial{0, 0, 0};
  float suavizacaoRotacao = 7;
  float fatorAntecipacao = 0.5f;
  float distanciaRaycast = 2;
  float controleDescida = 0.8f;
  bool deveParar = false;
  engine::LayerMask layerCasas = 0;

  // The heading that clears the houses: `direction` itself when the way is
  // free, else the nearest side angle that is (searched from the last one),
  // else the way back. Keeps `direction`'s length.
  engine::Vec3 EncontrarDirecaoDesvio(const engine::Vec3& direction);
  void PausarMovimento();
  void RetomarMovimento() { deveParar = false; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool blocked(const engine::Vec3& direction);
  float probeRadius();

  float probeRadius_ = 0;
  void followGround(engine::Rigidbody& body, float dt);
};

}  // namespace Ridcore
