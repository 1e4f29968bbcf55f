#include "content/quad/QuadRideInCity.h"

#include "content/hud/InnerLabel.h"
#include "content/hud/RidingHud.h"
#include "content/onfoot/WalkInCity.h"
#include "content/quad/QuadTemplate.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"
#include "game/moto/QuadricyclePhysics.h"
#include "game/onfoot/AtivarPersonagem.h"
#include "game/onfoot/MotoCamera.h"
#include "game/onfoot/MotoPerfectMouseLook.h"
#include "game/onfoot/PERSONAGEMANDAR.h"
#include "game/onfoot/QuadRide.h"

namespace Ridcore::QuadRideInCity {

using engine::GameObject;
using engine::Handle;

namespace {

// Reference units of the 1920 x 1080 canvas, from its top-right corner: left
// of the "Descer / Subir" button, in the same row, so both fit when the bike
// is parked by the quad; the on-foot buttons are lower down.
constexpr engine::Vec2 kCentreFromTopRight{-790, -185};
constexpr engine::Vec2 kSize{300, 110};
constexpr int kFontSize = 30;
// Over the walking camera (2), which hides while the quad is ridden.
constexpr float kCameraDepth = 3;
// Getting on is offered this close to the quad (m).
constexpr float kReach = 3;
// Where the walker stands on getting off: on the quad's left, feet on the ground.
constexpr engine::Vec3 kBesideTheQuad{-1.3f, -QuadTemplate::kRestHeight + 0.05f, 0};

GameObject& BuildCamera(engine::World& world, engine::Transform& quad) {
  GameObject& camera = world.CreateGameObject(kCamera);
  camera.setTag(Tags::kMainCamera);
  // Already behind the quad, so the first ride does not swoop in from afar.
  const engine::Quat heading = engine::math::Euler(0, quad.eulerAngles().y, 0);
  camera.transform().SetPositionAndRotation(quad.position() + engine::math::Rotate(heading, {0, 2, -5}), heading);
  camera.AddComponent<engine::Camera>().depth = kCameraDepth;
  // The walking camera, and its listener, are off while riding: the city is heard from here.
  camera.AddComponent<engine::AudioListener>();
  camera.AddComponent<MotoPerfectMouseLook>().autoRotate = true;
  auto& chase = camera.AddComponent<MotoCamera>();
  chase.target = Handle<engine::Transform>(quad);
  chase.distance = 5;
  chase.height = 2;
  chase.lookAtHeight = 0.8f;
  camera.SetActive(false);
  return camera;
}

}  // namespace

GameObject* AddToRidingScene(engine::World& world) {
  auto* drive = world.FindObjectOfType<QuadricyclePhysics>();
  GameObject* hud = world.Find(RidingHud::kCanvas);
  GameObject* walkSwitch = world.Find(WalkInCity::kSwitch);
  auto* modes = walkSwitch ? walkSwitch->GetComponent<PERSONAGEMANDAR>() : nullptr;
  auto* offer = walkSwitch ? walkSwitch->GetComponent<AtivarPersonagem>() : nullptr;
  GameObject* walkMode = modes ? modes->skinPersonagem.get() : nullptr;
  engine::Transform* walker = offer ? offer->personagem.get() : nullptr;
  engine::Transform* walkCamera = walkMode ? walkMode->transform().Find(WalkInCity::kWalkCamera) : nullptr;
  if (!drive || !hud || !walker || !walkCamera) {
    world.log().error("QuadRideInCity: falta o quadriciclo, o HUD ou o modo a pé; não dá para subir no quadriciclo.");
    return nullptr;
  }

  engine::Button& button = FrontDoorUi::MakeButton(world, kButton, hud->transform(),
                                                   {{1, 1}, kCentreFromTopRight, kSize}, "Subir no quadriciclo");
  SetInnerFontSize(button, kFontSize);
  button.gameObject().SetActive(false);
  GameObject& camera = BuildCamera(world, drive->transform());

  GameObject& switcher = world.CreateGameObject(kSwitch);
  auto& ride = switcher.AddComponent<QuadRide>();
  ride.quad.reset(&drive->gameObject());
  ride.personagem = Handle<engine::Transform>(*walker);
  ride.objetosAPe.emplace_back(&walkCamera->gameObject());
  ride.objetosPilotando.emplace_back(&camera);
  ride.botao.reset(&button);
  if (engine::Transform* label = button.transform().Find("Texto")) {
    ride.legenda.reset(label->gameObject().GetComponent<engine::Text>());
  }
  ride.alcance = kReach;
  ride.offsetAoDescer = kBesideTheQuad;
  // Nobody rides the quad yet: it reads no input until someone gets on.
  drive->setReadsInput(false);
  // On the quad, the bike's get-off/get-on button stays hidden.
  offer->objetosQueDesativamBotao.emplace_back(&camera);
  return &switcher;
}

}  // namespace Ridcore::QuadRideInCity
