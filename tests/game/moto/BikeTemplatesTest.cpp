// The bikes of the menu as the riding scene spawns them: each its own
// template, with its own look and tuning.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/RidingScene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/moto/ControladorDaMoto.h"

namespace {

using Ridcore::ControladorDaMoto;
namespace MotoTemplates = Ridcore::MotoTemplates;

// The colours a bike shows, as comparable tuples.
std::set<std::tuple<float, float, float>> Colours(const engine::GameObject& bike) {
  std::set<std::tuple<float, float, float>> colours;
  for (const engine::MeshRenderer* renderer : bike.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // Renderers without a shared material add nothing to the set.
    if (auto material = renderer->sharedMaterial()) {
      const engine::Vec4 c = material->color();
      // Alpha is dropped, and parts painted alike collapse into one entry, so a count of a colour
      // is 0 or 1.
      colours.emplace(c.x, c.y, c.z);
    }
  }
  return colours;
}

TEST(BikeTemplatesTest, EachMenuBikeRidesATemplateOfItsOwnWithItsOwnLookAndTuning) {
  engine::World world;
  Ridcore::RegisterGameContent(world, {});
  const std::vector<std::string>& prefabs = Ridcore::RidingScene::Prefabs();
  // The loop below uses one index for both lists, so a size mismatch has to end the test here.
  ASSERT_EQ(prefabs.size(), MotoTemplates::kMenuBikes.size());
  // Duplicate names collapse in the set, so the sizes agree only when no name repeats.
  EXPECT_EQ(std::set<std::string>(prefabs.begin(), prefabs.end()).size(), prefabs.size());

  std::vector<engine::GameObject*> bikes;
  for (size_t i = 0; i < prefabs.size(); ++i) {
    // Bikes stand 5 apart along x (0, 5, 10 and so on); the world is never stepped, so the checks
    // see them as spawned.
    engine::GameObject* bike = world.Instantiate(prefabs[i], {static_cast<float>(i) * 5, 0.32f, 0}, engine::math::kIdentity);
    ASSERT_NE(bike, nullptr) << prefabs[i];
    ASSERT_NE(bike->GetComponent<ControladorDaMoto>(), nullptr) << prefabs[i];
    // The bike wears its menu paint.
    const engine::Vec4 paint = MotoTemplates::kMenuBikes[i].look->paint;
    // The match is exact on floats: the paint must reach a material unchanged.
    EXPECT_EQ(Colours(*bike).count({paint.x, paint.y, paint.z}), 1u) << prefabs[i];
    bikes.push_back(bike);
  }
  // Bike 0 is the reference, so the comparison starts at 1.
  for (size_t i = 1; i < bikes.size(); ++i) {
    EXPECT_NE(Colours(*bikes[0]), Colours(*bikes[i]));
    const ControladorDaMoto& first = *bikes[0]->GetComponent<ControladorDaMoto>();
    const ControladorDaMoto& other = *bikes[i]->GetComponent<ControladorDaMoto>();
    // Tuning is compared by the curve's value at 0 alone; a bike sharing bike 0's value there
    // fails even if its curve differs elsewhere.
    EXPECT_NE(first.engineSettings.accelerationCurve.Evaluate(0), other.engineSettings.accelerationCurve.Evaluate(0));
  }
}

}  // namespace
