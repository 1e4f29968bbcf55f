/*
 * Registers a scene builder that lays out the bike test stage, then adds the riding options with
 * zero spawn points, so without a respawn row.
 */
#include "content/options/PracticeScene.h"

#include "content/options/OptionsPanel.h"
#include "content/scenes/BikeTestScene.h"
#include "engine/core/World.h"
#include "game/common/SceneIds.h"

namespace Ridcore::PracticeScene {

void Register(engine::World& world) {
  world.scenes().registerScene(kBuildIndex, SceneIds::kPlayByName, [](engine::World& w) {
    BikeTestScene::Build(w);
    OptionsPanel::AddToRidingScene(w, 0);
  });
}

}  // namespace Ridcore::PracticeScene
