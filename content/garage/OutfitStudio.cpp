#include "content/garage/OutfitStudio.h"

#include <array>
#include <string>

#include "content/garage/OutfitWear.h"
#include "content/garage/ShotCamera.h"
#include "content/rider/RiderBody.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/ManterObjetosPorCategoria.h"
#include "game/garage/SelecionarObjetosPorCategoria.h"

namespace Ridcore::OutfitStudio {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The rider stands on the floor right of the plinth (as the menu's camera
// sees it), turned toward that camera.
const Vec3 kStand{-1.55f, 0, 1.75f};
constexpr float kHeading = 62;
// The holder of the bones: the boots' soles rest on the floor.
constexpr float kHipsHolderHeight = 0.92f;

// In the stand's frame: the overview, then one close-up per category in category order.
const Shot kOverview{"CameraRoupas", {0.6f, 1.05f, 3.6f}, {0, 0.9f, 0}, 40};
const std::array<Shot, 5> kCloseUps{{{"CameraBone", {0.55f, 2.05f, 1.25f}, {0, 1.8f, 0}, 32},
                                     {"CameraCamisa", {0.75f, 1.55f, 2.5f}, {0, 1.3f, 0}, 38},
                                     {"CameraCalca", {0.7f, 0.9f, 2.5f}, {0, 0.6f, 0}, 38},
                                     {"CameraTenis", {0.5f, 0.42f, 1.15f}, {0, 0.06f, 0.05f}, 38},
                                     {"CameraOculos", {0.5f, 1.85f, 1.5f}, {0, 1.74f, 0.05f}, 26}}};
constexpr std::array<const char*, 5> kChangeNames{"TrocarBone", "TrocarCamisa", "TrocarCalca", "TrocarTenis",
                                                  "TrocarOculos"};
constexpr std::array<const char*, 5> kChangeCaptions{"Boné", "Camisa", "Calça", "Tênis", "Óculos"};

engine::Camera& MakeCamera(engine::World& world, Transform& stand, const Shot& shot, float depth) {
  engine::Camera& camera = MakeShotCamera(world, stand, shot, depth);
  camera.gameObject().SetActive(false);
  return camera;
}

}  // namespace

void AddToMenu(engine::World& world, Transform& canvas) {
  GameObject& stand = world.CreateGameObject(kMannequin);
  stand.transform().SetPositionAndRotation(kStand, math::Euler(0, kHeading, 0));
  GameObject& holder = world.CreateGameObject("Corpo", &stand.transform());
  holder.transform().setLocalPosition({0, kHipsHolderHeight, 0});
  const auto bones = RiderBody::BuildSkeleton(world, holder.transform(), false);
  // Arms a little away from the body, so the shirts' sides show.
  bones.at(RiderBody::kLeftArm)->transform().setLocalRotation(math::Euler(0, 0, -9));
  bones.at(RiderBody::kRightArm)->transform().setLocalRotation(math::Euler(0, 0, 9));
  RiderBody::Dress(world, bones);
  OutfitWear::Wear(world, stand, bones);

  auto& selector = world.CreateGameObject("SeletorDeRoupas").AddComponent<SelecionarObjetosPorCategoria>();
  // The selector's lists are the mannequin's own models: the selector shows them, the keeper follows.
  auto& keeper = *stand.GetComponent<ManterObjetosPorCategoria>();
  for (OutfitCategory category : kOutfitCategories) selector.models(category) = keeper.models(category);
  selector.cameraMostrarTrocas = MakeCamera(world, stand.transform(), kOverview, 5);
  for (OutfitCategory category : kOutfitCategories) {
    selector.camera(category) = MakeCamera(world, stand.transform(), kCloseUps[static_cast<size_t>(category)], 6);
  }

  Transform* garage = canvas.Find("Garagem");
  engine::Button& open = FrontDoorUi::MakeButton(world, "Roupas", garage ? *garage : canvas,
                                                 {{0, 1}, {120, -395}, {200, 84}}, "Roupas");
  selector.botaoMostrarTrocas = open;

  engine::RectTransform& screen = FrontDoorUi::Group(world, "Vestiario", canvas, FrontDoorUi::Fill());
  Transform& s = screen.transform();
  FrontDoorUi::Label(world, "Titulo", s, {{0.5f, 1}, {0, -70}, {700, 90}}, "Vestiário", 56);
  for (OutfitCategory category : kOutfitCategories) {
    const auto i = static_cast<size_t>(category);
    selector.changeButton(category) = FrontDoorUi::MakeButton(
        world, kChangeNames[i], s, {{1, 1}, {-220, -200 - 125 * static_cast<float>(i)}, {320, 105}}, kChangeCaptions[i]);
  }
  engine::Button& overview =
      FrontDoorUi::MakeButton(world, "VisaoGeral", s, {{1, 0}, {-230, 220}, {360, 110}}, "Visão geral");
  engine::Button& back = FrontDoorUi::MakeButton(world, "Voltar", s, {{1, 0}, {-230, 90}, {360, 110}}, "Voltar");
  selector.botaoDesativarCameras = overview;
  selector.botaoEsconderTrocas = back;

  // The outfit screen takes the garage's place while it is open.
  GameObject& screenObject = screen.gameObject();
  GameObject* garageObject = garage ? &garage->gameObject() : nullptr;
  open.onClick().AddListener(selector, [&screenObject, garageObject] {
    screenObject.SetActive(true);
    if (garageObject) garageObject->SetActive(false);
  });
  back.onClick().AddListener(selector, [&screenObject, garageObject, &selector] {
    selector.DesativarTodasCameras();
    screenObject.SetActive(false);
    if (garageObject) garageObject->SetActive(true);
  });
  // Hidden once the selector has started (it hides its change buttons then).
  screenObject.SetActive(false);
}

}  // namespace Ridcore::OutfitStudio
