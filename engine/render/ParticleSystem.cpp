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
  // A share of each start value taken off at random (none when the variation is 0).
  auto varied = [this](float value, float variation) {
    const float v = math::Clamp(variation, 0.0f, 1.0f);
    return v > 0 ? value * (1 - random_.Range(0.0f, v)) : value;
  };
  Particle p;
  p.position = transform().position();
  p.velocity = transform().TransformDirection(local) * varied(main.startSpeed, main.startSpeedVariation);
  p.lifetime = std::max(varied(main.startLifetime, main.startLifetimeVariation), 1e-4f);
  p.size = varied(main.startSize, main.startSizeVariation);
  p.color = colorOverLifetime.enabled ? main.startColor * colorOverLifetime.start : main.startColor;
  particles_.push_back(p);
  ++emitted_;
}

Vec3 ParticleSystem::streak(const Particle& particle) const {
  if (renderer.renderMode != RenderMode::Stretch) return Vec3(0);
  const float speed = math::Magnitude(particle.velocity);
  if (speed < 1e-5f) return Vec3(0);
  const float length = particle.size * renderer.lengthScale + speed * renderer.velocityScale;
  return particle.velocity * (-length / speed);
}

void ParticleSystem::simulate(float deltaTime) {
  const Vec3 pull(0, -kGravity * main.gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += deltaTime;
    p.velocity += pull * deltaTime;
    p.position += p.velocity * deltaTime;
    if (colorOverLifetime.enabled) {
      const float t = math::Clamp(p.age / p.lifetime, 0.0f, 1.0f);
      p.color = main.startColor * (colorOverLifetime.start + (colorOverLifetime.end - colorOverLifetime.start) * t);
    }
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
