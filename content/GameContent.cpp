/*
 * Fills a World with the game's templates and then its scenes, each through its own module. Call
 * it before instantiating a template by name, as the riding benchmark does with the street bike.
 */
#include "content/GameContent.h"

#include "content/moto/MotoTemplates.h"
#include "content/onfoot/OnFootTestScene.h"
#include "content/options/PracticeScene.h"
#include "content/quad/QuadTemplate.h"
#include "content/quad/QuadTestScene.h"
#include "content/rider/RagdollTemplate.h"
#include "content/scenes/BikeTestScene.h"
#include "content/scenes/FrontDoorScenes.h"
#include "content/scenes/RidingScene.h"
#include "content/walkers/WalkersScene.h"
#include "engine/core/World.h"

namespace Ridcore {

void RegisterGameContent(engine::World& world, const ContentSettings& settings) {
  MotoTemplates::Register(world);
  QuadTemplate::Register(world);
  RagdollTemplate::Register(world);
  // The services address goes to these scenes alone; the other registrations take nothing from the
  // settings.
  RegisterFrontDoorScenes(world, settings.servicesUrl);
  RidingScene::Register(world);
  // Build is handed over as a function, not called here, so registering the scene does not itself
  // run its builder.
  world.scenes().registerScene(BikeTestScene::kBuildIndex, BikeTestScene::kName, BikeTestScene::Build);
  PracticeScene::Register(world);
  world.scenes().registerScene(OnFootTestScene::kBuildIndex, OnFootTestScene::kName, OnFootTestScene::Build);
  world.scenes().registerScene(WalkersScene::kBuildIndex, WalkersScene::kName, WalkersScene::Build);
  world.scenes().registerScene(QuadTestScene::kBuildIndex, QuadTestScene::kName, QuadTestScene::Build);
}

}  // namespace Ridcore
