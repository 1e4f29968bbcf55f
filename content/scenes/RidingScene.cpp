/*
 * Prepares the templates that a riding session spawns, then assembles the scene itself. Register
 * has to come first: it wraps each bike's builder, adds the spawner and hands Build to the scene
 * registry. Build then creates the objects in turn, and BuildNetwork lists the same templates by
 * name for the network manager. Prefabs and SpawnPoints are filled on the first call and shared by
 * both phases, so bike indices and spawn point order stay fixed for the whole run.
 */
#include "content/ads/AdsContent.h"
#include "content/sceneutil/FollowerContent.h"
#include "content/scenes/RidingScene.h"

#include <set>

#include "content/BikeHud.h"
#include "content/ChaseCamera.h"
#include "content/city/City.h"
#include "content/drone/DroneContent.h"
#include "content/city/CityLayout.h"
#include "content/garage/WorkshopBooth.h"
#include "content/hud/RidingHud.h"
#include "content/moto/LeanReference.h"
#include "content/moto/MotoTemplates.h"
#include "content/onfoot/WalkInCity.h"
#include "content/options/OptionsPanel.h"
#include "content/quad/QuadArea.h"
#include "content/quad/QuadRideInCity.h"
#include "content/rider/CameraCanvas.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorCelular.h"
#include "game/session/Console.h"
#include "game/session/OrvaneRelay.h"
#include "game/session/PlayerSpawner.h"
#include "game/session/RemoveComponents.h"

namespace Ridcore::RidingScene {

using engine::GameObject;
using engine::Vec3;
namespace math = engine::math;

namespace {

// Lists on a bike what only its owner's copy needs: the on-screen controls,
// the canvas with the bike's own buttons, and the camera pair.
void AddOwnerOnlyParts(GameObject& bike) {
  // A builder that was wrapped twice brings the same bike here again; an existing component means
  // the lists are already filled, so nothing is entered twice.
  if (bike.GetComponent<RemoveComponents>()) return;
  auto& prune = bike.AddComponent<RemoveComponents>();
  if (auto* controls = bike.GetComponent<ControladorCelular>()) prune.components.emplace_back(controls);
  // Parts are looked up by name under the bike and a missing one is skipped, so a bike may lack
  // some of them.
  for (const char* part : {MotoTemplates::kControlsCanvas, CameraCanvas::kSecondCamera, Tags::kCameraCanvasName}) {
    if (engine::Transform* child = bike.transform().Find(part)) prune.objects.emplace_back(&child->gameObject());
  }
}

void RegisterTemplates(engine::World& world) {
  // The set drops repeats: if two bike ids name the same template, its builder is still wrapped
  // once.
  const std::set<std::string> bikes(Prefabs().begin(), Prefabs().end());
  for (const std::string& bike : bikes) {
    const engine::TemplateRegistry::Builder* base = world.templates().find(bike);
    if (!base) {
      world.log().error("RidingScene: no bike template '" + bike + "'");
      continue;
    }
    // The current builder is copied into the lambda because the new one is added under the same
    // name; looking the name up at spawn time would find this wrapper and recurse without end.
    world.templates().add(bike, [build = *base](engine::World& w) -> GameObject& {
      GameObject& root = build(w);
      AddOwnerOnlyParts(root);
      return root;
    });
  }
  world.templates().add(kSpawnerTemplate, [](engine::World& w) -> GameObject& {
    GameObject& root = w.CreateGameObject(kSpawnerTemplate);
    root.AddComponent<engine::NetworkObject>();
    root.AddComponent<PlayerSpawner>().prefabs = Prefabs();
    return root;
  });
}

void BuildStage(engine::World& world) {
  City::Build(world);
  ChaseCamera::Build(world);
  LeanReference::Build(world);
  QuadArea::AddToRidingScene(world);
}

// Shown over everything while an online session starts.
GameObject& BuildLoadingScreen(engine::World& world) {
  engine::Canvas& canvas = FrontDoorUi::MakeCanvas(world, kLoadingScreen, 100);
  GameObject& screen = canvas.gameObject();
  screen.setTag(Tags::kLoadingScreen);
  FrontDoorUi::Panel(world, "Fundo", screen.transform(), FrontDoorUi::Fill(), {0.05f, 0.05f, 0.07f, 1});
  FrontDoorUi::Label(world, "Texto", screen.transform(), {{0.5f, 0.5f}, {0, 0}, {900, 120}}, "Carregando...", 56);
  // Starts hidden; Build passes the returned object to the session, which holds it from then on.
  screen.SetActive(false);
  return screen;
}

void BuildNetwork(engine::World& world) {
  GameObject& network = world.CreateGameObject(kNetworkObject);
  network.setTag(Tags::kMultiplayerObj);
  network.AddComponent<engine::NetworkTransport>();
  auto& manager = network.AddComponent<engine::NetworkManager>();
  manager.config.playerTemplate = kSpawnerTemplate;
  manager.AddNetworkTemplate(kSpawnerTemplate);
  // Bikes come from the same list the spawner carries, so a bike added to kMenuBikes is listed for
  // the network without a change here.
  for (const std::string& bike : Prefabs()) manager.AddNetworkTemplate(bike);

  for (size_t i = 0; i < SpawnPoints().size(); ++i) {
    GameObject& point = world.CreateGameObject("Spawner" + std::to_string(i));
    point.setTag(Tags::kSpawner);
    point.transform().setPosition(SpawnPoints()[i]);
  }
}

}  // namespace

const std::vector<std::string>& Prefabs() {
  static const std::vector<std::string> prefabs = [] {
    std::vector<std::string> names;
    // The position in this list is the bike id, so reordering kMenuBikes changes which bike a
    // stored id means.
    for (const MotoTemplates::MenuBike& bike : MotoTemplates::kMenuBikes) names.emplace_back(bike.templateName);
    return names;
  }();
  return prefabs;
}

const std::vector<Vec3>& SpawnPoints() {
  // The bikes' origin is the rear axle: a wheel radius above the ground.
  static const std::vector<Vec3> points = [] {
    // This is a copy, so the lift stays out of the shared city layout. A layout point at y 0
    // becomes kWheelRadius.
    std::vector<Vec3> lifted = CityLayout::Default().spawnPoints();
    for (Vec3& p : lifted) p.y += MotoTemplates::kWheelRadius;
    return lifted;
  }();
  return points;
}

void Register(engine::World& world) {
  RegisterTemplates(world);
  world.scenes().registerScene(kBuildIndex, kName, Build);
}

void Build(engine::World& world) {
  world.system<engine::EventSystem>();
  BuildStage(world);
  BikeHud::Build(world);
  RidingHud::Build(world);
  WalkInCity::AddToRidingScene(world);
  QuadRideInCity::AddToRidingScene(world);
  BuildNetwork(world);
  AdsContent::AddToRidingScene(world);
  FollowerContent::AddFollower(world);
  OptionsPanel::AddToRidingScene(world, SpawnPoints().size());
  DroneContent::AddToRidingScene(world);
  WorkshopBooth::Build(world);
  auto& session = world.CreateGameObject(kSessionObject).AddComponent<OrvaneRelay>();
  session.loadingScreen.reset(&BuildLoadingScreen(world));
}

}  // namespace Ridcore::RidingScene
