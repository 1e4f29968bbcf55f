#include "game/moto/DORMINOGRAU.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace math = engine::math;

float DORMINOGRAU::TiltFromUpright(const engine::Vec3& up) {
  // World up has length 1, so the product of the lengths is up's own.
  const double length = math::Magnitude(up);
  if (length < 1e-15) return 0;
  const double cosine = std::clamp(static_cast<double>(up.y) / length, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine)) * math::kRad2Deg;
}

void DORMINOGRAU::Start() {
  if (ControladorDaMoto* bike = controladorDaMoto.get()) {
    motoRigidbody.reset(bike->GetComponent<engine::Rigidbody>());
  } else {
    world().log().warning("ControladorDaMoto não atribuído no script DORMINOGRAU.");
  }
  for (const auto& button : botoesIniciarWheelie) {
    if (engine::Button* b = button.get()) b->onClick().AddListener(*this, [this] { IniciarWheelieAutomatico(); });
  }
  findFinishButtons();
  for (const auto& button : botoesFinalizarWheelie) {
    if (engine::Button* b = button.get()) b->onClick().AddListener(*this, [this] { ResetarWheelie(); });
  }
}

// Every loaded object, active or not, in creation order; an object counts
// once per listing of its tag.
void DORMINOGRAU::findFinishButtons() {
  botoesFinalizarWheelie.clear();
  const std::vector<engine::Button*> buttons = world().FindObjectsOfType<engine::Button>(true);
  for (const std::string& tag : tagsBotaoFinalizarWheelie) {
    const engine::GameObject* last = nullptr;
    for (engine::Button* button : buttons) {
      engine::GameObject& object = button->gameObject();
      if (&object == last || !object.CompareTag(tag)) continue;
      last = &object;
      botoesFinalizarWheelie.emplace_back(object.GetComponent<engine::Button>());
    }
  }
}

void DORMINOGRAU::FixedUpdate() {
  if (!mantendoWheelie) return;
  engine::Rigidbody* body = motoRigidbody.get();
  if (!body) {
    if (!warnedNoBody_) world().log().warning("DORMINOGRAU: sem Rigidbody da moto; o grau automático não age.");
    warnedNoBody_ = true;
    return;
  }
  const float tilt = TiltFromUpright(transform().up());
  if (tilt >= maxWheelieAngle) {
    const float sign = maxWheelieAngle - tilt >= 0 ? 1.0f : -1.0f;
    body->AddTorque(transform().right() * (torqueEstabilizador * sign), engine::ForceMode::Force);
    body->setAngularVelocity({0, 0, 0});
    // With the frame's turning stopped the bike moves as one piece: its
    // other bodies (the suspension parts and the wheels, which keep their
    // spin) take the frame's velocity, so none swings it on about its joint.
    for (engine::Rigidbody* part : body->gameObject().GetComponentsInChildren<engine::Rigidbody>()) {
      if (part != body && !part->isKinematic()) part->setVelocity(body->velocity());
    }
  }
  body->AddForce(transform().forward() * (impulsoFrontal * world().time().fixedDeltaTime()),
                 engine::ForceMode::Force);
}

}  // namespace Ridcore
