/*
 * Exercises named material properties and keywords, the sharing of one material between renderers,
 * and the byte storage of texture pixels. The sharing test gives two renderers in one World the
 * same shared pointer, edits it, then has one renderer split off its own copy. From there it
 * checks that edits to the copy and to the original stay apart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

TEST(MaterialTest, PropertiesAndKeywords) {
  Material m("Siren");
  EXPECT_EQ(m.color(), Vec4(1, 1, 1, 1)) << "white at creation";
  m.setColor(Vec4(1, 0.92156863f, 0.015686275f, 1));
  EXPECT_EQ(m.GetColor("_Color"), Vec4(1, 0.92156863f, 0.015686275f, 1));

  EXPECT_FALSE(m.IsKeywordEnabled(Material::kEmissionKeyword));
  const uint64_t before = m.revision();
  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  // Only growth is required, so an edit may raise the revision by more than one.
  EXPECT_GT(m.revision(), before);
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

  auto map = std::make_shared<Texture>(2, 2, "Glow");
  m.SetTexture("_EmissionMap", map);
  EXPECT_EQ(m.GetTexture("_EmissionMap"), map);
  m.SetTexture("_EmissionMap", nullptr);
  EXPECT_EQ(m.GetTexture("_EmissionMap"), nullptr);
  // A texture set to null still counts as a present property, unlike a float that was not set yet.
  EXPECT_TRUE(m.HasProperty("_EmissionMap"));
  EXPECT_FALSE(m.HasProperty("_Glossiness"));
  EXPECT_EQ(m.GetColor("_Unset"), Vec4(0, 0, 0, 0));
  m.SetFloat("_Glossiness", 0.3f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.3f);
}

TEST(MaterialTest, SharedUntilARendererAsksForItsOwnCopy) {
  World world;
  auto shared = std::make_shared<Material>("Paint");
  auto& a = world.CreateGameObject("A").AddComponent<MeshRenderer>(shared);
  auto& b = world.CreateGameObject("B").AddComponent<MeshRenderer>(shared);

  shared->SetColor(Material::kEmissionColor, Vec4(2, 2, 0, 1));
  EXPECT_EQ(b.sharedMaterial()->GetColor(Material::kEmissionColor), Vec4(2, 2, 0, 1)) << "one edit shows everywhere";

  // The first call to material() makes the copy; sharedMaterial() on b does not, so b keeps the
  // original.
  Material* own = a.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(own->name(), "Paint (Instance)");
  EXPECT_EQ(own->GetColor(Material::kEmissionColor), Vec4(2, 2, 0, 1)) << "the copy starts equal";
  EXPECT_EQ(a.material(), own) << "made once";
  own->setColor(Vec4(0, 0, 1, 1));
  EXPECT_EQ(shared->color(), Vec4(1, 1, 1, 1));
  EXPECT_EQ(b.sharedMaterial(), shared);

  // Assigning a shared material ends the use of the copy, so own is not read past this point.
  a.setSharedMaterial(shared);
  EXPECT_FALSE(a.hasInstancedMaterial());
  EXPECT_EQ(world.CreateGameObject("C").AddComponent<MeshRenderer>().material(), nullptr);
}

TEST(TextureTest, PixelsRoundTripAsBytes) {
  Texture t(3, 2);
  EXPECT_EQ(t.GetPixel(2, 1), Vec4(1, 1, 1, 1));
  t.SetPixel(1, 0, Vec4(1, 0.5f, 0, 1));
  const Vec4 p = t.GetPixel(1, 0);
  EXPECT_NEAR(p.y, 0.5f, 1.0f / 255);
  // Pixel (1, 0) starts at byte 4 and + 1 picks green: 0.5 * 255 = 127.5, stored as 128.
  EXPECT_EQ(t.pixels()[4 + 1], 128) << "RGBA8, row 0 first";
  EXPECT_EQ(t.GetPixel(99, -5), t.GetPixel(2, 0)) << "coordinates clamp";
}
