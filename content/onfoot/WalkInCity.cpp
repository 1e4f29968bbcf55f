/*
 * Adds walking to a riding scene as a second mode that starts switched off. The walk camera, the
 * walker and the on-foot HUD hang under one mode object, so they go on and off together, while a
 * separate switch object holds the components that change modes and offer the get-off button. The
 * riding side is found by names and tags, so the chase camera and the bike HUD should be in the
 * World before AddToRidingScene runs.
 */
#include "content/onfoot/WalkInCity.h"

#include "content/BikeHud.h"
#include "content/moto/MotoTemplates.h"
#include "content/onfoot/GetOffButton.h"
#include "content/onfoot/OnFootCharacter.h"
#include "content/onfoot/OnFootHud.h"
#include "content/rider/RespawnButton.h"
#include "content/rider/RiderModel.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/common/Tags.h"
#include "game/onfoot/AtivarPersonagem.h"
#include "game/onfoot/PERSONAGEMANDAR.h"
#include "game/onfoot/ThirdPersonOrbitCamBasicMobile.h"

namespace Ridcore::WalkInCity {

using engine::GameObject;
using engine::Handle;

namespace {

// Over the chase camera (0) and the bike's shoulder camera (1).
constexpr float kWalkCameraDepth = 2;
// Where the walker stands on getting off, in the bike's heading from its
// rear axle: on its left, by the seat, feet on the ground.
constexpr engine::Vec3 kBesideTheBike{-0.9f, -MotoTemplates::kWheelRadius + 0.05f, 0.6f};

// Null when either the parent or the child is not found.
GameObject* ChildOf(engine::World& world, const char* parent, const char* child) {
  GameObject* root = world.Find(parent);
  engine::Transform* found = root ? root->transform().Find(child) : nullptr;
  return found ? &found->gameObject() : nullptr;
}

}  // namespace

// Marks the bike's parts that belong to riding; the switch in AddToRidingScene is given the same
// tag to find them. A part the bike lacks is skipped.
void TagRidingOnlyParts(GameObject& bike) {
  for (const char* part : {RiderModel::kRider, MotoTemplates::kControlsCanvas, Tags::kCameraCanvasName}) {
    if (engine::Transform* found = bike.transform().Find(part)) found->gameObject().setTag(kRidingOnlyTag);
  }
}

GameObject& AddToRidingScene(engine::World& world) {
  // Looked up before the walk camera gets the same tag below; later, the search could return the
  // walk camera instead.
  GameObject* chaseCamera = world.FindWithTag(Tags::kMainCamera);

  GameObject& mode = world.CreateGameObject(kWalkMode);
  GameObject& cameraObject = world.CreateGameObject(kWalkCamera, &mode.transform());
  cameraObject.setTag(Tags::kMainCamera);
  cameraObject.AddComponent<engine::Camera>().depth = kWalkCameraDepth;
  // The chase camera, and its listener, are off while walking: the city is heard from here.
  cameraObject.AddComponent<engine::AudioListener>();
  auto& orbit = cameraObject.AddComponent<ThirdPersonOrbitCamBasicMobile>();
  GameObject& walker = OnFootCharacter::Build(world, {0, 0, 0}, 0, cameraObject.transform());
  // OnFootCharacter::Build tags the walker as the player, but here that tag is how both switch
  // components find bikes, so the walker must not carry it.
  walker.setTag("");
  walker.transform().SetParent(&mode.transform(), false);
  orbit.player = Handle<engine::Transform>(walker.transform());
  OnFootHud::Build(world);
  if (GameObject* controls = world.Find(OnFootHud::kCanvas)) controls->transform().SetParent(&mode.transform(), false);
  // Switched off only once everything is built and attached, including the HUD canvas, which is
  // found by name.
  mode.SetActive(false);

  engine::Button* button = GetOffButton::Find(world);
  // Kept outside the mode object, so switching that off doesn't switch off the components that
  // have to bring it back.
  GameObject& switcher = world.CreateGameObject(kSwitch);
  auto& modes = switcher.AddComponent<PERSONAGEMANDAR>();
  modes.skinPersonagem.reset(&mode);
  // Either one may be absent; only those found are put on the list to be turned off.
  for (GameObject* ridingOnly : {chaseCamera, world.Find(BikeHud::kCanvas)}) {
    if (ridingOnly) modes.objetosParaDesativar.emplace_back(ridingOnly);
  }
  modes.tagsObjetosOutraCena = {kRidingOnlyTag};
  modes.tagsMotosOutraCena = {Tags::kPlayer};
  modes.botaoAtivarDesativar.reset(button);

  auto& offer = switcher.AddComponent<AtivarPersonagem>();
  offer.personagem = Handle<engine::Transform>(walker.transform());
  offer.tagsDoAlvo = {Tags::kPlayer};
  // The same button the mode switch got above: both components work on one control.
  offer.botao.reset(button);
  offer.offsetPosicaoPertoDaMoto = kBesideTheBike;
  offer.objetoQueDesativaBotao.reset(ChildOf(world, BikeHud::kCanvas, RespawnButton::kButton));
  return mode;
}

}  // namespace Ridcore::WalkInCity
