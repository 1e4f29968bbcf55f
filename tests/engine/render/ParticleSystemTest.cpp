/*
 * Runs one particle system through a real World in fixed steps and checks how many particles it
 * emits and keeps, how they move, vary and fade, and what streak they draw. The fixture makes the
 * world, the object and the component, and run() turns seconds into a number of steps. A new
 * system is already playing, so a test that needs an exact count stops and clears it or sets its
 * rate to zero before it calls Play or Emit.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

struct ParticleSystemTest : ::testing::Test {
  // Declared first because the two references below are initialised through it, in declaration
  // order.
  World world;
  GameObject& go = world.CreateGameObject("Sparks");
  ParticleSystem& sparks = go.AddComponent<ParticleSystem>();

  void run(float seconds, float frame = 0.02f) {
    // Rounded, not truncated, since a float division can land just under a whole number: 0.5 s in
    // frames of 0.02 s must give 25 steps, not 24.
    const int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i) world.step(frame);
  }
};

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateOverTime) {
  struct Case {
    float rate, seconds, frame;
    uint64_t emitted;
  };
  // 25/s for 0.5 s makes 12.5, and the half particle is not emitted. 3/s in 0.25 s frames makes
  // 0.75 a frame, so the 3 come out only if the remainder carries over from frame to frame.
  for (const Case& c : {Case{10, 2, 0.02f, 20}, Case{25, 0.5f, 0.02f, 12}, Case{60, 1, 1.0f / 30, 60},
                        Case{3, 1, 0.25f, 3}, Case{0, 1, 0.02f, 0}}) {
    // All cases share the fixture's system, so what the previous one left is cleared here, and
    // Play restarts the emitted count.
    sparks.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    // Far longer than the runs, so no particle dies and the live count must equal the emitted one.
    sparks.main.startLifetime = 100;
    sparks.emission.rateOverTime = c.rate;
    sparks.Play();
    run(c.seconds, c.frame);
    EXPECT_EQ(sparks.emittedCount(), c.emitted) << c.rate << "/s for " << c.seconds << " s";
    EXPECT_EQ(sparks.particleCount(), c.emitted);
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndStopLetsThemFade) {
  sparks.main.startLifetime = 0.5f;
  sparks.emission.rateOverTime = 20;
  run(2);
  EXPECT_NEAR(static_cast<double>(sparks.particleCount()), 10.0, 1.0) << "steady state: rate x lifetime";

  sparks.Stop();
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_TRUE(sparks.IsAlive());
  const size_t left = sparks.particleCount();
  run(0.2f);
  EXPECT_LT(sparks.particleCount(), left);
  EXPECT_EQ(sparks.emittedCount(), 40u) << "no emission after Stop";
  // With the 0.2 s above, 0.6 s have passed since Stop, more than the 0.5 s lifetime, so even the
  // last particle born is gone.
  run(0.4f);
  EXPECT_FALSE(sparks.IsAlive());

  sparks.Play();
  run(0.1f);
  EXPECT_EQ(sparks.emittedCount(), 2u) << "Play starts counting again";
  sparks.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(sparks.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesMoveFromTheEmitterAlongItsForwardCone) {
  go.transform().SetPositionAndRotation(Vec3(0, 1, 0), math::Euler(0, 90, 0));  // forward is +x
  sparks.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  sparks.shape.angle = 0;
  sparks.main.startSpeed = 2;
  sparks.main.gravityModifier = 1;
  sparks.main.startSize = 0.3f;
  sparks.Emit(1);
  run(0.5f);
  ASSERT_EQ(sparks.particleCount(), 1u);
  const Particle& p = sparks.particles()[0];
  // Speed 2 for 0.5 s covers 1 unit along +x; gravity changes only y, where the velocity reaches
  // -4.905.
  EXPECT_NEAR(p.position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.position.z, 0.0f, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  EXPECT_LT(p.position.y, 1.0f);
  EXPECT_FLOAT_EQ(p.size, 0.3f);

  // Wider cones stay within their angle.
  sparks.Clear();
  sparks.shape.angle = 30;
  sparks.Emit(50);
  // Read before any step, so gravity, still switched on, has not yet bent the velocities out of
  // the cone.
  for (const Particle& q : sparks.particles()) EXPECT_LE(math::Angle(q.velocity, Vec3(1, 0, 0)), 30.01f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeCapAndDeactivation) {
  EXPECT_TRUE(sparks.isPlaying()) << "plays on awake by default";
  sparks.main.maxParticles = 5;
  sparks.main.startLifetime = 100;
  sparks.Emit(10);
  EXPECT_EQ(sparks.particleCount(), 5u);
  go.SetActive(false);
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(sparks.particleCount(), 0u);

  ParticleSystem* quiet = nullptr;
  {
    // Outside a scope a component is playing as soon as it is added, too early for the next line
    // to turn playOnAwake off.
    World::BuildScope scope(world);
    quiet = &world.CreateGameObject("Quiet").AddComponent<ParticleSystem>();
    quiet->main.playOnAwake = false;
  }
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(ParticleSystemTest, VariationTakesARandomShareOffEachStartValue) {
  sparks.main.startSpeed = 10;
  sparks.main.startLifetime = 2;
  sparks.main.startSize = 0.5f;
  // Each share only lowers its value: speed falls in 6 to 10, lifetime in 1 to 2 and size in 0.4
  // to 0.5.
  sparks.main.startSpeedVariation = 0.4f;
  sparks.main.startLifetimeVariation = 0.5f;
  sparks.main.startSizeVariation = 0.2f;
  sparks.Emit(200);
  float slowest = 10, fastest = 0, shortest = 2, smallest = 0.5f;
  for (const Particle& p : sparks.particles()) {
    const float speed = math::Magnitude(p.velocity);
    EXPECT_LE(speed, 10.0f + 1e-4f);
    EXPECT_GE(speed, 6.0f - 1e-4f);
    EXPECT_LE(p.lifetime, 2.0f);
    EXPECT_GE(p.lifetime, 1.0f);
    EXPECT_LE(p.size, 0.5f);
    EXPECT_GE(p.size, 0.4f - 1e-5f);
    slowest = std::min(slowest, speed);
    fastest = std::max(fastest, speed);
    shortest = std::min(shortest, p.lifetime);
    smallest = std::min(smallest, p.size);
  }
  // The bounds in the loop would also hold if no value varied at all; these need the 200 draws to
  // spread towards the ends.
  EXPECT_LT(slowest, 7.0f) << "the whole range is used";
  EXPECT_GT(fastest, 9.0f);
  EXPECT_LT(shortest, 1.2f);
  EXPECT_LT(smallest, 0.42f);
}

TEST_F(ParticleSystemTest, ColourFadesOverEachParticlesLife) {
  sparks.main.startLifetime = 1;
  sparks.main.startColor = {1, 0.5f, 1, 1};
  sparks.colorOverLifetime.enabled = true;
  sparks.colorOverLifetime.start = {1, 1, 1, 1};
  sparks.colorOverLifetime.end = {1, 0, 0, 0};
  sparks.emission.rateOverTime = 0;
  sparks.Emit(1);
  EXPECT_EQ(sparks.particles()[0].color, Vec4(1, 0.5f, 1, 1)) << "born at start x startColor";
  run(0.5f);
  const Vec4 half = sparks.particles()[0].color;
  // Halfway through life the fade's green is 0.5, and times the start colour's 0.5 that gives
  // 0.25.
  EXPECT_NEAR(half.y, 0.25f, 0.02f);
  EXPECT_NEAR(half.w, 0.5f, 0.02f);
  run(0.4f);
  EXPECT_NEAR(sparks.particles()[0].color.w, 0.1f, 0.02f);
}

TEST_F(ParticleSystemTest, StretchedParticlesTrailAStreakBehindTheirVelocity) {
  Particle p;
  p.velocity = {0, 0, 5};
  p.size = 0.1f;
  EXPECT_EQ(sparks.streak(p), Vec3(0)) << "billboards have no streak";
  sparks.renderer.renderMode = ParticleSystem::RenderMode::Stretch;
  sparks.renderer.lengthScale = 2;
  sparks.renderer.velocityScale = 0.04f;
  const Vec3 streak = sparks.streak(p);
  EXPECT_NEAR(streak.z, -(0.2f + 0.2f), 1e-5f) << "size x lengthScale + speed x velocityScale, pointing back";
  EXPECT_NEAR(streak.x, 0.0f, 1e-6f);
  p.velocity = Vec3(0);
  EXPECT_EQ(sparks.streak(p), Vec3(0)) << "a particle at rest has no direction to stretch along";
}
