#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/LiveComponents.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

// Each system draws from its own seeded source, so effects never disturb the game's random sequence.
ParticleSystem::ParticleSystem(GameObject& owner)
    : Behaviour(owner), random_(static_cast<uint64_t>(instanceId()) * 0x9e3779b97f4a7c15ull) {}

void ParticleSystem::OnEnable() {
  world().system<ParticleSimulation>();  // make sure something simulates it
  LiveComponents<ParticleSystem>::add(*this);
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop(StopBehavior::StopEmittingAndClear);
  LiveComponents<ParticleSystem>::remove(*this);
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  pendingEmission_ = 0;
  emitted_ = 0;
}

void ParticleSystem::Stop(StopBehavior behavior) {
  playing_ = false;
  pendingEmission_ = 0;
  if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  // A direction in the cone: a random tilt off forward, a random turn about it.
  const float tilt = random_.Range(0.0f, math::Clamp(shape.angle, 0.0f, 180.0f));
  const float turn = random_.Range(0.0f, 360.0f);
  const Vec3 local = math::Rotate(math::AngleAxis(turn, math::kForward) * math::AngleAxis(tilt, math::kRight), math::kForward);
  Particle p;
  p.position = transform().position();
  p.velocity = transform().TransformDirection(local) * main.startSpeed;
  p.lifetime = std::max(main.startLifetime, 1e-4f);
  p.size = main.startSize;
  p.color = main.startColor;
  particles_.push_back(p);
  ++emitted_;
}

void ParticleSystem::simulate(float deltaTime) {
  const Vec3 pull(0, -kGravity * main.gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += deltaTime;
    p.velocity += pull * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!isEmitting()) return;
  pendingEmission_ += static_cast<double>(std::max(0.0f, emission.rateOverTime)) * deltaTime;
  // The epsilon keeps float frame times from losing a particle to rounding.
  const auto due = static_cast<int>(pendingEmission_ + 1e-4);
  pendingEmission_ -= due;
  Emit(due);
}

}  // namespace engine
