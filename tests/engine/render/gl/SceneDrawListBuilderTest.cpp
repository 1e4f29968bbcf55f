/*
 * Sets up small worlds and checks the frame draw list built from them: camera passes, sorted
 * draws, light, fog, ambient and particles. The fixture's helpers place cameras and boxes, and
 * build() steps the world before it fills a new frame, so changes made to components or to the
 * quality level show up in the next build. The checks read the finished lists as plain data, and
 * the tests create no GL context.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/SceneDrawListBuilder.h"

namespace engine {
namespace {

class SceneDrawListBuilderTest : public ::testing::Test {
 protected:
  // The same size that build() gives the frame. Viewports and the camera's own screen points are
  // compared in pixels, so the two have to agree.
  SceneDrawListBuilderTest() { InputDriver(world).setScreenSize(1280, 720); }

  Camera& camera(const char* name, const Vec3& at, float depth) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().setPosition(at);
    // Aims from the position set just above, so the two calls cannot be swapped.
    go.transform().LookAt({0, 0, 0});
    Camera& c = go.AddComponent<Camera>();
    c.depth = depth;
    return c;
  }
  // Each box gets a material of its own, so a test can change one without touching the others. The
  // alpha of `color` decides the list a box lands in: Glass, with 0.5, becomes a transparent draw
  // while boxes with alpha 1 are opaque.
  MeshRenderer& renderer(const char* name, const Vec3& at, const Vec4& color) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().setPosition(at);
    go.AddComponent<MeshFilter>(primitives::Box());
    auto material = std::make_shared<Material>(name);
    material->setColor(color);
    return go.AddComponent<MeshRenderer>(material);
  }
  // Starts from an empty frame on every call, so nothing is carried over between builds. To test
  // the reuse of a frame, keep one outside and clear it, as the `drawn` lambda further down does.
  FrameDrawList build() {
    world.step(1.0 / 60);
    FrameDrawList frame;
    frame.width = 1280;
    frame.height = 720;
    builder.build(world, frame);
    return frame;
  }

  World world;
  SceneDrawListBuilder builder;
};

TEST_F(SceneDrawListBuilderTest, CamerasInDepthOrderWithTheirViewports) {
  // Created first but with the greater depth, so the order of creation alone would put it in the
  // wrong place. Its rect is the right half of the screen: x and width are both 0.5 x 1280 = 640.
  camera("Late", {0, 5, -10}, 2).rect = {0.5f, 0, 0.5f, 1};
  camera("Early", {0, 5, -10}, -1);
  const FrameDrawList frame = build();
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].depth, -1);
  EXPECT_EQ(frame.cameras[0].viewport.width, 1280);
  EXPECT_EQ(frame.cameras[1].viewport.x, 640);
  EXPECT_EQ(frame.cameras[1].viewport.width, 640);
}

// The GL mapping lands every point where the render model's camera says it is.
TEST_F(SceneDrawListBuilderTest, ClipSpaceAgreesWithTheCamerasOwnProjection) {
  Camera& cam = camera("Main", {3, 4, -8}, 0);
  cam.fieldOfView = 50;
  // Off centre and smaller than the screen, a viewport of 640 x 576 pixels at (320, 72), so an
  // offset or a size left out of the mapping moves the points by far more than the tolerance.
  cam.rect = {0.25f, 0.1f, 0.5f, 0.8f};
  const FrameDrawList frame = build();
  const CameraPass& pass = frame.cameras.at(0);
  for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-2, 0.5f, 1), Vec3(4, -1, 6)}) {
    const Vec3 ours = clip::worldToPixels(pass.view, pass.projection, pass.viewport, p);
    const Vec3 model = cam.WorldToScreenPoint(p);
    EXPECT_NEAR(ours.x, model.x, 0.05f);
    EXPECT_NEAR(ours.y, model.y, 0.05f);
    EXPECT_NEAR(ours.z, model.z, 1e-3f);
  }
}

TEST_F(SceneDrawListBuilderTest, RenderersBecomeSortedDrawsWithTheirMaterials) {
  camera("Main", {0, 0, -10}, 0);
  // Seen from z = -10, the opaque boxes lie at depths 15 (Far), 5 (Near) and 12 (Glow), which puts
  // Glow at index 1 of the sorted list.
  renderer("Far", {0, 0, 5}, {1, 0, 0, 1});
  renderer("Near", {0, 0, -5}, {0, 1, 0, 1});
  renderer("Glass", {0, 0, 0}, {1, 1, 1, 0.5f});
  MeshRenderer& glowing = renderer("Glow", {0, 0, 2}, {1, 1, 1, 1});
  auto texture = std::make_shared<Texture>(4, 4);
  glowing.material()->setMainTexture(texture);
  glowing.material()->EnableKeyword(Material::kEmissionKeyword);
  glowing.material()->SetColor(Material::kEmissionColor, {2, 1, 0, 1});
  // A renderer without a material and a disabled one give no draw, which leaves three opaque draws
  // and one transparent out of six boxes.
  renderer("NoMaterial", {0, 0, 0}, {1, 1, 1, 1}).setSharedMaterial(nullptr);
  renderer("Hidden", {0, 0, 0}, {1, 1, 1, 1}).setEnabled(false);

  const FrameDrawList frame = build();
  const CameraPass& pass = frame.cameras.at(0);
  ASSERT_EQ(pass.opaque.size(), 3u);
  EXPECT_EQ(pass.opaque[0].material.color, Vec4(0, 1, 0, 1));  // nearest first
  EXPECT_EQ(pass.opaque[2].material.color, Vec4(1, 0, 0, 1));
  const MaterialParams& glow = pass.opaque[1].material;
  EXPECT_TRUE(glow.emission);
  // The alpha is dropped, and the red of 2 must come through without being clamped to 1.
  EXPECT_EQ(glow.emissionColor, Vec3(2, 1, 0));
  ASSERT_NE(glow.texture, nullptr);
  EXPECT_EQ(glow.texture->width, 4);
  // 4 x 4 pixels of four bytes each.
  EXPECT_EQ(glow.texture->rgba.size(), 64u);
  ASSERT_EQ(pass.transparent.size(), 1u);
  EXPECT_TRUE(pass.transparent[0].material.transparent);
  // Column 3 of the model matrix holds the translation, so this ties the first draw to the box
  // named Near.
  EXPECT_EQ(Vec3(pass.opaque[0].model[3]), Vec3(0, 0, -5));
  // Six faces of two triangles, three indices each.
  EXPECT_EQ(pass.opaque[0].mesh.indices.size(), 36u);
}

// Draws come from the World's list of enabled renderers: it follows
// disabling, deactivation and destruction from frame to frame; draws at one
// depth keep the order their renderers were enabled in; a frame cleared and
// built again reuses its lists; every camera gets the same draws.
TEST_F(SceneDrawListBuilderTest, DrawsFollowTheEnabledRenderersFrameAfterFrame) {
  camera("Main", {0, 0, -10}, 0);
  camera("Mirror", {0, 0, -10}, 1);
  MeshRenderer& a = renderer("A", {0, 0, 0}, {1, 0, 0, 1});
  MeshRenderer& b = renderer("B", {0, 0, 0}, {0, 1, 0, 1});
  MeshRenderer& c = renderer("C", {0, 0, 0}, {0, 0, 1, 1});
  c.castShadows = false;
  const Vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

  FrameDrawList frame;
  auto drawn = [&] {
    world.step(1.0 / 60);
    // Clearing has to keep the memory of the lists, or the storage comparison below fails.
    frame.clear();
    frame.width = 1280;
    frame.height = 720;
    builder.build(world, frame);
    // Not an ASSERT, because a fatal assertion returns without a value and would not compile in a
    // lambda that returns a list. If a camera is missing, at() below throws instead of reading
    // past the end.
    EXPECT_EQ(frame.cameras.size(), 2u);
    std::vector<Vec4> colours;
    for (const MeshDraw& d : frame.cameras.at(0).opaque) colours.push_back(d.material.color);
    std::vector<Vec4> mirrored;
    for (const MeshDraw& d : frame.cameras.at(1).opaque) mirrored.push_back(d.material.color);
    EXPECT_EQ(colours, mirrored);
    return colours;
  };

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Vec4> drawn;
  };
  // The steps build on each other, so their order matters. In the fourth, c comes back before b,
  // so blue precedes green although b was created first. The fifth destroys a, whose reference
  // must not be used from then on.
  const Step steps[] = {
      {"all three in creation order", [] {}, {red, green, blue}},
      {"a disabled renderer is left out", [&] { b.setEnabled(false); }, {red, blue}},
      {"so is one on an inactive object", [&] { c.gameObject().SetActive(false); }, {red}},
      {"enabled again, in the order of enabling",
       [&] {
         c.gameObject().SetActive(true);
         b.setEnabled(true);
       },
       {red, blue, green}},
      {"a destroyed one is gone", [&] { world.Destroy(a.gameObject()); }, {blue, green}},
  };
  // Holds the buffer of the first step, which draws three boxes, more than the later ones do, so
  // no later list has a reason to grow.
  const MeshDraw* storage = nullptr;
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(drawn(), step.drawn) << step.what;
    const CameraPass& pass = frame.cameras.at(0);
    if (storage && !pass.opaque.empty()) {
      EXPECT_EQ(pass.opaque.data(), storage) << step.what << ": the list was reallocated";
    }
    if (!storage) storage = pass.opaque.data();
  }
  // Green and blue are what is left by now; only blue had its shadow casting turned off.
  for (const MeshDraw& d : frame.cameras.at(0).opaque) EXPECT_EQ(d.castShadows, d.material.color != blue);
}

TEST_F(SceneDrawListBuilderTest, TheSunsShadowsFollowTheQualityLevel) {
  camera("Main", {0, 0, -10}, 0);
  GameObject& sun = world.CreateGameObject("Sun");
  sun.transform().setRotation(math::LookRotation({0, -1, 1}));
  Light& light = sun.AddComponent<Light>();
  light.shadows = LightShadows::Soft;
  light.intensity = 0.8f;
  struct Case {
    int level;
    ShadowMode expected;
  };
  // The light asks for soft shadows throughout, so the quality level alone brings them down to
  // hard at level 1 and to none at level 2.
  for (const Case& c : {Case{0, ShadowMode::Soft}, Case{1, ShadowMode::Hard}, Case{2, ShadowMode::None}}) {
    world.application().SetQualityLevel(c.level);
    const FrameDrawList frame = build();
    EXPECT_TRUE(frame.light.enabled);
    EXPECT_EQ(frame.light.shadows, c.expected) << "level " << c.level;
    // Compared with the level's own entry, so the check holds whatever sizes the levels are given.
    // It applies to level 2 as well, where no shadow is drawn.
    EXPECT_EQ(frame.light.shadowMapSize, QualitySettings::of(world).levels[c.level].shadowMapSize);
    // (0, -1, 1) has length sqrt(2), so its normalised y is -1 / sqrt(2), about -0.707.
    EXPECT_NEAR(frame.light.direction.y, -std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.8f);
  }
}

TEST_F(SceneDrawListBuilderTest, FogAmbientAndParticlesComeFromTheScene) {
  camera("Main", {0, 0, -10}, 0);
  RenderSettings& settings = RenderSettings::of(world);
  settings.fog = true;
  settings.fogMode = RenderSettings::FogMode::Linear;
  settings.fogStartDistance = 10;
  settings.fogEndDistance = 90;
  settings.ambientLight = {0.2f, 0.4f, 0.6f, 1};
  settings.ambientIntensity = 0.5f;
  ParticleSystem& sparks = world.CreateGameObject("Sparks").AddComponent<ParticleSystem>();
  // Otherwise the step inside build() could add particles to the three emitted here.
  sparks.emission.enabled = false;
  sparks.Emit(3);

  const FrameDrawList frame = build();
  EXPECT_TRUE(frame.fog.enabled);
  EXPECT_EQ(frame.fog.mode, FogMode::Linear);
  EXPECT_EQ(frame.fog.end, 90);
  // Blue 0.6 times the intensity 0.5.
  EXPECT_NEAR(frame.ambient.z, 0.3f, 1e-6f);
  // The scene has no Light component.
  EXPECT_FALSE(frame.light.enabled);
  ASSERT_EQ(frame.cameras.at(0).particles.size(), 1u);
  EXPECT_EQ(frame.cameras[0].particles[0].particles.size(), 3u);
  EXPECT_FALSE(frame.cameras[0].particles[0].additive);
  EXPECT_EQ(frame.cameras[0].particles[0].particles[0].streak, Vec3(0));

  // Glowing streaks: the batch adds its light and each particle carries its streak.
  sparks.renderer.additive = true;
  sparks.renderer.renderMode = ParticleSystem::RenderMode::Stretch;
  sparks.renderer.velocityScale = 0.1f;
  const FrameDrawList streaks = build();
  const ParticleBatch& batch = streaks.cameras.at(0).particles.at(0);
  EXPECT_TRUE(batch.additive);
  for (size_t i = 0; i < batch.particles.size(); ++i) {
    // A streak depends on the particle's current velocity, so this holds only while no step runs
    // between build() and here, and while the batch keeps the system's order.
    EXPECT_EQ(batch.particles[i].streak, sparks.streak(sparks.particles()[i]));
    // Without this, two zero streaks would pass the comparison above.
    EXPECT_NE(batch.particles[i].streak, Vec3(0));
  }
}

TEST_F(SceneDrawListBuilderTest, TheQualityLevelShortensTheDrawDistanceAndThinsTheParticles) {
  Camera& main = camera("Main", {0, 0, -10}, 0);
  main.farClipPlane = 500;
  ParticleSystem& sparks = world.CreateGameObject("Sparks").AddComponent<ParticleSystem>();
  sparks.emission.enabled = false;
  // Emitted once for all three levels. Level 0 needs all 100, and the levels after it thin what is
  // drawn, not what the system holds.
  sparks.Emit(100);
  // Whether a point this far ahead of the camera is inside its far clip.
  auto drawn = [](const CameraPass& pass, float distance) {
    // The point is given in view space, with +z ahead of the camera, so the view matrix is not
    // needed. Beyond the far plane, z / w rises above 1.
    const Vec4 clip = pass.projection * Vec4(0, 0, distance, 1);
    return clip.z / clip.w <= 1;
  };
  struct Case {
    int level;
    float farClip;
    size_t particles;
  };
  // Of the 500 units the levels keep all, 80% and 60%; of the 100 particles, all, half and a
  // quarter.
  for (const Case& c : {Case{0, 500, 100}, Case{1, 400, 50}, Case{2, 300, 25}}) {
    SCOPED_TRACE(c.level);
    world.application().SetQualityLevel(c.level);
    const QualityLevel& level = QualitySettings::of(world).levels[c.level];
    ASSERT_FLOAT_EQ(level.farClip(main.nearClipPlane, 500), c.farClip);
    const FrameDrawList frame = build();
    const CameraPass& pass = frame.cameras.at(0);
    // One percent to either side of the plane: at level 1, 396 is drawn and 404 is not.
    EXPECT_TRUE(drawn(pass, c.farClip * 0.99f));
    EXPECT_FALSE(drawn(pass, c.farClip * 1.01f));
    ASSERT_EQ(pass.particles.size(), 1u);
    EXPECT_EQ(pass.particles[0].particles.size(), c.particles);
  }
  // A share of zero keeps the camera's near clip as the floor and draws no particles.
  QualityLevel none;
  none.drawDistance = 0;
  none.particleAmount = 0;
  // Strictly greater, since a far plane equal to the near one would make the projection divide by
  // zero.
  EXPECT_GT(none.farClip(0.3f, 500), 0.3f);
  for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(none.drawsParticle(i));
}

TEST_F(SceneDrawListBuilderTest, NoCameraDrawsNoScene) {
  // Draws live inside camera passes, so without a camera the box has nowhere to go.
  renderer("Box", {0, 0, 0}, {1, 1, 1, 1});
  EXPECT_TRUE(build().cameras.empty());
}

}  // namespace
}  // namespace engine
