#include "content/scenes/RidingScene.h"

#include <set>

#include "content/BikeHud.h"
#include "content/ChaseCamera.h"
#include "content/Visuals.h"
#include "content/moto/MotoTemplates.h"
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

constexpr float kGroundSize = 500;

// Lists on a bike what only its owner's copy needs: the on-screen controls,
// the canvas with the bike's own buttons, and the camera pair.
void AddOwnerOnlyParts(GameObject& bike) {
  if (bike.GetComponent<RemoveComponents>()) return;
  auto& prune = bike.AddComponent<RemoveComponents>();
  if (auto* controls = bike.GetComponent<ControladorCelular>()) prune.components.emplace_back(controls);
  for (const char* part : {MotoTemplates::kControlsCanvas, CameraCanvas::kSecondCamera, Tags::kCameraCanvasName}) {
    if (engine::Transform* child = bike.transform().Find(part)) prune.objects.emplace_back(&child->gameObject());
  }
}

void RegisterTemplates(engine::World& world) {
  const std::set<std::string> bikes(Prefabs().begin(), Prefabs().end());
  for (const std::string& bike : bikes) {
    const engine::TemplateRegistry::Builder* base = world.templates().find(bike);
    if (!base) {
      world.log().error("RidingScene: no bike template '" + bike + "'");
      continue;
    }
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
  GameObject& ground = world.CreateGameObject(kGround);
  ground.setTag(Tags::kGround);
  const Vec3 size{kGroundSize, 1, kGroundSize};
  ground.transform().setPosition({0, -0.5f, 0});
  ground.AddComponent<engine::BoxCollider>().setSize(size);
  Visuals& visuals = Visuals::Of(world);
  Visuals::Show(ground, visuals.mesh("riding.ground", [size] { return engine::primitives::Box(size); }),
                visuals.colour("riding.ground", {0.35f, 0.45f, 0.3f, 1}));

  GameObject& sun = world.CreateGameObject("Luz");
  sun.transform().setRotation(math::Euler(50, -30, 0));
  sun.AddComponent<engine::Light>();

  ChaseCamera::Build(world);

  world.CreateGameObject("Chat").AddComponent<Console>();
}

// Shown over everything while an online session starts.
GameObject& BuildLoadingScreen(engine::World& world) {
  engine::Canvas& canvas = FrontDoorUi::MakeCanvas(world, kLoadingScreen, 100);
  GameObject& screen = canvas.gameObject();
  screen.setTag(Tags::kLoadingScreen);
  FrontDoorUi::Panel(world, "Fundo", screen.transform(), FrontDoorUi::Fill(), {0.05f, 0.05f, 0.07f, 1});
  FrontDoorUi::Label(world, "Texto", screen.transform(), {{0.5f, 0.5f}, {0, 0}, {900, 120}}, "Carregando...", 56);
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
  for (const std::string& bike : Prefabs()) manager.AddNetworkTemplate(bike);

  for (size_t i = 0; i < SpawnPoints().size(); ++i) {
    GameObject& point = world.CreateGameObject("Spawner" + std::to_string(i));
    point.setTag(Tags::kSpawner);
    point.transform().setPosition(SpawnPoints()[i]);
  }
}

}  // namespace

const std::vector<std::string>& Prefabs() {
  // Bike 1 rides the street bike until it has a template of its own.
  static const std::vector<std::string> prefabs{MotoTemplates::kStreetBike, MotoTemplates::kStreetBike};
  return prefabs;
}

const std::vector<Vec3>& SpawnPoints() {
  // The bikes' origin is the rear axle: a wheel radius above the ground.
  constexpr float y = MotoTemplates::kWheelRadius;
  static const std::vector<Vec3> points{{-6, y, 0}, {-2, y, 0}, {2, y, 0}, {6, y, 0}};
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
  BuildNetwork(world);
  auto& session = world.CreateGameObject(kSessionObject).AddComponent<OrvaneRelay>();
  session.loadingScreen.reset(&BuildLoadingScreen(world));
}

}  // namespace Ridcore::RidingScene
