/*
 * Moves the follower one physics step at a time. FixedUpdate averages the flat offsets to its
 * targets, passes that vector through EncontrarDirecaoDesvio, turns its length into a speed and
 * then moves the body. The length stands for the distance all the way, so a detour may turn the
 * vector but not scale it. velocidadeAtual is rebuilt in each step that has targets, while
 * velocidadeAtualMagnitude and ultimoAnguloTentado carry over, so that speed ramps and a detour
 * keeps its side.
 */
#include "game/city/SeguirMoto.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace Ridcore {

using engine::Vec3;
namespace math = engine::math;

void SeguirMoto::Start() {
  rb = gameObject().GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rb.get()) {
    body->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    posicaoInicial = body->position();
  } else {
    posicaoInicial = transform().position();
  }
}

void SeguirMoto::FixedUpdate() {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  const float dt = world().time().fixedDeltaTime();

  std::vector<engine::GameObject*> targets;
  // A tag listed twice makes its objects weigh twice in the mean.
  for (const std::string& tag : alvosTags) {
    for (engine::GameObject* found : world().FindGameObjectsWithTag(tag)) targets.push_back(found);
  }
  if (targets.empty()) {
    velocidadeAtualMagnitude = math::MoveTowards(velocidadeAtualMagnitude, 0, desaceleracao * dt);
    body->setVelocity(math::Lerp(body->velocity(), Vec3{0, 0, 0}, std::clamp(dt * desaceleracao, 0.0f, 1.0f)));
    return;
  }

  const Vec3 own = transform().position();
  Vec3 toTargets{0, 0, 0};
  for (engine::GameObject* target : targets) {
    const Vec3 p = target->transform().position();
    toTargets += Vec3{p.x - own.x, 0, p.z - own.z};
  }
  toTargets /= static_cast<float>(targets.size());
  const Vec3 heading = EncontrarDirecaoDesvio(toTargets);
  const float distance = math::Magnitude(heading);

  // With the defaults this is 1 + 0.5 = 1.5 m. Motion ends at once but the stored speed only
  // fades, so a target that soon moves off is chased from what is left of it.
  if (distance <= distanciaParar + bufferDistancia) {
    velocidadeAtualMagnitude = math::Lerp(velocidadeAtualMagnitude, 0, std::clamp(dt * desaceleracao, 0.0f, 1.0f));
    deveParar = true;
    velocidadeAtual = Vec3{0, 0, 0};
  } else {
    // With the defaults, a target 2 m away gives a share of 2/3 and a wanted speed of about 6.7;
    // from standstill and with steps of 0.02 s, the speed rises by 5 * 0.02 = 0.1 per step.
    const float share = distanciaDesejada > 0 ? std::clamp(distance / distanciaDesejada, 0.0f, 1.0f) : 1.0f;
    const float wanted = velocidadeMaxima * share;
    const float rate = wanted > velocidadeAtualMagnitude ? aceleracao : desaceleracao;
    velocidadeAtualMagnitude = math::MoveTowards(velocidadeAtualMagnitude, wanted, rate * dt);
    deveParar = false;
    Vec3 direction = heading + fatorAntecipacao * (targets.front()->transform().position() - body->position());
    const float length = math::Magnitude(direction);
    direction = length > 1e-5f ? direction / length : Vec3{0, 0, 0};
    velocidadeAtual = direction * velocidadeAtualMagnitude;
  }

  // Must come before the move: on a slope it scales velocidadeAtual down, and the position, facing
  // and wheels below all use the result.
  followGround(*body, dt);
  // A near-zero velocity has no usable direction to face.
  if (math::Magnitude(velocidadeAtual) > 0.1f) {
    body->MoveRotation(math::Lerp(body->rotation(), math::LookRotation(velocidadeAtual), dt * suavizacaoRotacao));
  }
  body->MovePosition(body->position() + velocidadeAtual * dt);

  // At 10 m/s and 0.02 s the follower covers 0.2 m, which turns a wheel by about 38 degrees.
  const float degrees = math::Magnitude(velocidadeAtual) * dt / kWheelCircumference * 360;
  for (const auto& wheel : rodas) {
    if (engine::GameObject* w = wheel.get()) w->transform().Rotate(Vec3{1, 0, 0}, degrees);
  }
}

void SeguirMoto::followGround(engine::Rigidbody& body, float dt) {
  // Starting 1 m up keeps the ray above the ground when the pivot sits on it; the default 2 m then
  // reach 1 m below the pivot.
  const Vec3 origin = transform().position() + Vec3{0, 1, 0};
  const auto hits = world().system<engine::PhysicsWorld>().RaycastAll(origin, Vec3{0, -1, 0}, distanciaRaycast);
  const engine::RaycastHit* ground = nullptr;
  for (const auto& hit : hits) {
    // The follower's own colliders are not the ground under it.
    if (hit.collider && hit.collider->gameObject().transform().IsChildOf(transform())) continue;
    if (!ground || hit.distance < ground->distance) ground = &hit;
  }
  if (!ground) return;
  const engine::Quat current = body.rotation();
  // The shortest turn from the body's up to the ground normal, applied on top of the current
  // rotation, so the tilt disturbs the heading as little as possible.
  const engine::Quat tilted = math::FromToRotation(math::Rotate(current, Vec3{0, 1, 0}), ground->normal) * current;
  body.MoveRotation(math::Slerp(current, tilted, dt * suavizacaoRotacao));
  // A normal with y below 0.95 means a slope steeper than about 18 degrees, uphill or down.
  if (ground->normal.y < 0.95f) velocidadeAtual *= controleDescida;
}

float SeguirMoto::probeRadius() {
  if (probeRadius_ > 0) return probeRadius_;
  // Half the follower's width, from its own colliders once they are simulated.
  for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>()) {
    const engine::Vec3 half = collider->bounds().extents;
    // The smaller side counts as the width, so a long body is not probed by its length; the widest
    // collider wins. A result of 0 is not kept, and the next call measures again.
    probeRadius_ = std::max(probeRadius_, std::min(half.x, half.z));
  }
  return probeRadius_;
}

bool SeguirMoto::blocked(const Vec3& direction) {
  if (!(distanciaDesejada > 0)) return false;
  const float length = math::Magnitude(direction);
  if (length <= 1e-6f) return false;
  auto& physics = world().system<engine::PhysicsWorld>();
  const Vec3 origin = transform().position();
  const Vec3 along = direction / length;
  // The centre line catches a wall the follower already touches (a sweep
  // that starts overlapping reports nothing); the sweep catches its flanks.
  if (physics.Raycast(origin, along, distanciaDesejada, layerCasas)) return true;
  const float radius = probeRadius();
  engine::RaycastHit hit;
  return radius > 0 && physics.SphereCast(origin, radius, along, hit, distanciaDesejada, layerCasas);
}

Vec3 SeguirMoto::EncontrarDirecaoDesvio(const Vec3& direction) {
  if (!blocked(direction)) {
    ultimoAnguloTentado = 0;
    indoParaFrente = true;
    return direction;
  }
  auto turned = [&direction](float degrees) { return math::Rotate(math::AngleAxis(degrees, Vec3{0, 1, 0}), direction); };
  // Keep going round the same way: the last detour first while it is still
  // free, then wider angles on its side before the other side's, from the
  // last angle up to a half turn and then the narrower ones.
  const float side = ultimoAnguloTentado < 0 ? -1.0f : 1.0f;
  const float step = incrementoAngulo > 0 ? incrementoAngulo : 10.0f;
  // Rounding recovers the whole step count from a float angle, and the clamp keeps it in range if
  // the step was changed since.
  const int last = std::clamp(static_cast<int>(std::lround(std::abs(ultimoAnguloTentado) / step)), 0, kAvoidanceTries);
  const int first = last > 0 ? last : 1;
  for (float sign : {side, -side}) {
    for (int i = 0; i < kAvoidanceTries; ++i) {
      // After a detour of 30 degrees with step 10, first is 3 and k runs 3, 4 .. 18, 1, 2; the
      // other side then repeats the same order.
      const int k = (first - 1 + i) % kAvoidanceTries + 1;  // 1..18 steps, from the last angle round
      const float angle = sign * static_cast<float>(k) * step;
      const Vec3 candidate = turned(angle);
      if (!blocked(candidate)) {
        ultimoAnguloTentado = angle;
        return candidate;
      }
    }
  }
  indoParaFrente = false;
  return -direction;
}

void SeguirMoto::PausarMovimento() {
  // Clearing the vector alone would let the next step carry on from the old speed.
  velocidadeAtualMagnitude = 0;
  velocidadeAtual = Vec3{0, 0, 0};
  if (engine::Rigidbody* body = rb.get()) body->setVelocity(Vec3{0, 0, 0});
}

void SeguirMoto::OnDisable() {
  engine::Rigidbody* body = rb.get();
  // rb is filled in Start together with posicaoInicial, so a follower disabled before that is not
  // thrown to the origin.
  if (!body) return;
  body->setPosition(posicaoInicial);
  body->setVelocity(Vec3{0, 0, 0});
}

}  // namespace Ridcore
