/*
 * Passes the services address to ConfigureServices, then registers the menu's templates and the
 * build functions of the loading and menu scenes. An empty address is passed on unchanged, so the
 * default is not chosen here.
 */
#include "content/scenes/FrontDoorScenes.h"

#include "content/scenes/LoadingScene.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/World.h"
#include "game/session/ServicesAccess.h"

namespace Ridcore {

void RegisterFrontDoorScenes(engine::World& world, const std::string& servicesUrl) {
  engine::ServicesSettings settings;
  settings.url = servicesUrl;
  ConfigureServices(world, settings);
  MenuScene::RegisterTemplates(world);
  world.scenes().registerScene(LoadingScene::kBuildIndex, LoadingScene::kName, LoadingScene::Build);
  world.scenes().registerScene(MenuScene::kBuildIndex, MenuScene::kName, MenuScene::Build);
}

}  // namespace Ridcore
