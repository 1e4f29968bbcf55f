#pragma once
// A CPU particle emitter. While playing it emits rateOverTime particles a
// second of game time (fractions carry over between frames), each from the
// object's position in a cone of shape.angle degrees around its forward
// axis, at startSpeed, living startLifetime seconds, with startSize and
// startColor; gravityModifier scales 9.81 m/s^2 of downward pull. Particles
// live in world space. Stop ends the emission and lets the particles die
// out (or clears them). Simulated by ParticleSimulation after Update.
//
// Optional touches: a random share of the start speed, lifetime and size
// taken off each particle (main.*Variation, 0..1), a colour that fades from
// colorOverLifetime.start to .end over each particle's life (multiplying
// startColor), and the renderer's stretched mode, which draws each particle
// as a streak along its velocity (sparks, rain) instead of a round spot.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/Random.h"

namespace engine {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Vec4 color{1, 1, 1, 1};
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Vec4 startColor{1, 1, 1, 1};
    float gravityModifier = 0;
    int maxParticles = 1000;
    bool playOnAwake = true;
    // Each particle's value is drawn from value * [1 - variation, 1].
    float startSpeedVariation = 0;
    float startLifetimeVariation = 0;
    float startSizeVariation = 0;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
  };
  struct ShapeModule {
    float angle = 25;  // cone half-angle, degrees
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Vec4 start{1, 1, 1, 1};  // at birth
    Vec4 end{1, 1, 1, 1};    // at the end of life
  };
  enum class RenderMode { Billboard, Stretch };
  struct RendererModule {
    RenderMode renderMode = RenderMode::Billboard;
    // Stretch: a streak size * lengthScale long plus velocityScale metres per
    // m/s of speed, trailing behind the particle, size wide.
    float lengthScale = 1;
    float velocityScale = 0;
    // Adds its light to what is behind it (glowing sparks, flames).
    bool additive = false;
  };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  explicit ParticleSystem(GameObject& owner);

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  RendererModule renderer;

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear();
  // Emits `count` particles now, playing or not (up to maxParticles alive).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emission.enabled; }
  // Playing or with particles left.
  bool IsAlive() const { return playing_ || !particles_.empty(); }

  size_t particleCount() const { return particles_.size(); }
  // Particles emitted since the last Play.
  uint64_t emittedCount() const { return emitted_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // The streak a particle draws as in world space, from its head back to its
  // tail: zero unless the renderer stretches.
  Vec3 streak(const Particle& particle) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulation;
  void simulate(float deltaTime);
  void spawn();

  std::vector<Particle> particles_;
  Random random_;
  bool playing_ = false;
  double pendingEmission_ = 0;
  uint64_t emitted_ = 0;
};

}  // namespace engine
