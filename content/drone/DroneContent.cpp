/*
 * Builds the photo drone's objects in the riding scene and wires them to one DronePrint component,
 * which receives the camera, the sticks, the hold buttons and the slider. The rig, the trailing
 * view and the flying controls are made once and then switched off. The drone button flips the
 * three together, taking the rig's own active flag as the record of whether the drone is on. What
 * has to disappear meanwhile is marked with one shared tag, which the component gets in its list
 * of tags to disable.
 */
#include "content/drone/DroneContent.h"

#include <string>

#include "content/BikeHud.h"
#include "content/drone/DroneModel.h"
#include "content/hud/InnerLabel.h"
#include "content/hud/RidingHud.h"
#include "content/look/ControlIcons.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/common/LocalOwnership.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/onfoot/CameraDroneFollow.h"
#include "game/onfoot/DronePrint.h"

namespace Ridcore::DroneContent {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using FrontDoorUi::Place;

namespace {

// Drawn over the chase camera; the trailing view over the drone's.
constexpr float kDroneDepth = 5;
constexpr float kFollowDepth = 6;
// The trailing view's place on the screen (fractions, bottom-left origin).
const engine::Vec4 kFollowViewport{0.012f, 0.68f, 0.26f, 0.3f};
// Limits of the field-of-view slider; the drone camera's starting value of 70 lies between them.
constexpr float kFovMin = 30;
constexpr float kFovMax = 100;

// The canvases the drone hides: the scene's HUDs, and the bike's own
// buttons (its copy is made at spawn, so those are tagged at switch-on).
const char* const kSceneCanvases[] = {BikeHud::kCanvas, RidingHud::kCanvas, "CanvasOpcoes"};
const char* const kBikeCanvases[] = {MotoTemplates::kControlsCanvas, Tags::kCameraCanvasName};

// Called at each switch-on, so it tags the bike that is locally owned at that moment, even one
// spawned after the scene was built. With no such bike nothing is tagged and the drone still
// starts.
void TagBikeCanvases(engine::World& world) {
  ControladorDaMoto* bike = findLocallyOwned<ControladorDaMoto>(world);
  if (!bike) return;
  for (const char* name : kBikeCanvases) {
    if (Transform* canvas = bike->transform().Find(name)) canvas->gameObject().setTag(kHiddenTag);
  }
}

engine::FloatingJoystick& Stick(engine::World& world, Transform& parent, const char* name, Vec2 min, Vec2 max,
                                const std::string& caption) {
  engine::RectTransform& area = engine::RectTransform::Create(world, name, &parent);
  area.setAnchors(min, max);
  // Nothing is added to the anchors, so the area is exactly the fraction from min to max: {0, 0}
  // to {0.4, 0.6} covers 768 by 648 of a 1920 x 1080 canvas.
  area.setSizeDelta({0, 0});
  area.setAnchoredPosition({0, 0});
  engine::FloatingJoystick& stick = engine::FloatingJoystick::Create(world, area.transform(), 240);
  ControlIcons::DressStick(world, stick);
  engine::Text& label = FrontDoorUi::Label(world, "Rotulo", area.transform(), {{0.5f, 0}, {0, 40}, {300, 50}}, caption, 28);
  label.setColor({1, 1, 1, 0.6f});
  // The caption lies inside the stick's own area and would otherwise catch touches meant for the
  // stick.
  label.setRaycastTarget(false);
  return stick;
}

// A hold button showing `icon`, bound to the drone's start and stop handlers.
void HoldButton(engine::World& world, Transform& parent, const char* name, const Place& place, ControlIcons::Icon icon,
                const std::string& caption, DronePrint& drone, void (DronePrint::*start)(), void (DronePrint::*stop)()) {
  engine::RectTransform& rect = FrontDoorUi::Group(world, name, parent, place);
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.setSprite(ControlIcons::Of(world, icon));
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  FrontDoorUi::Label(world, "Texto", rect.transform(), {{0.5f, 0}, {0, -22}, {200, 40}}, caption, 26).setRaycastTarget(false);
  auto& trigger = rect.gameObject().AddComponent<engine::EventTrigger>();
  // The two entries below keep a handle and look the drone up at each event, so a press or release
  // after the drone is gone does nothing.
  engine::Handle<DronePrint> target(&drone);
  trigger.AddEntry(engine::EventTriggerType::PointerDown, [target, start](engine::PointerEventData&) {
    if (DronePrint* d = target.get()) (d->*start)();
  });
  trigger.AddEntry(engine::EventTriggerType::PointerUp, [target, stop](engine::PointerEventData&) {
    if (DronePrint* d = target.get()) (d->*stop)();
  });
  // The icon also chooses the drone's field: Throttle fills buttonUp and any other icon fills
  // buttonDown. A third hold button would therefore replace one of the two already stored.
  if (icon == ControlIcons::Icon::Throttle) drone.buttonUp.reset(&button);
  else drone.buttonDown.reset(&button);
}

}  // namespace

// Call this once the scene's HUD canvases exist. They are looked up by name here and not again at
// switch-on, and one that isn't found is skipped and stays untagged.
void AddToRidingScene(engine::World& world) {
  for (const char* name : kSceneCanvases) {
    if (GameObject* canvas = world.Find(name)) canvas->setTag(kHiddenTag);
  }

  // ---- the drone: its camera at the gimbal's lens, the quadcopter around it
  GameObject& rig = world.CreateGameObject(kRig);
  auto& camera = rig.AddComponent<engine::Camera>();
  camera.depth = kDroneDepth;
  camera.fieldOfView = 70;
  DroneModel::Build(world, rig.transform());
  auto& drone = rig.AddComponent<DronePrint>();
  drone.droneCamera.reset(&camera);
  drone.playerTags = {Tags::kPlayer};
  drone.tagsToDisable = {kHiddenTag};

  GameObject& follow = world.CreateGameObject(kFollowCamera);
  auto& followView = follow.AddComponent<engine::Camera>();
  followView.depth = kFollowDepth;
  followView.rect = kFollowViewport;
  followView.fieldOfView = 55;
  followView.nearClipPlane = 0.1f;
  auto& trail = follow.AddComponent<CameraDroneFollow>();
  trail.target.reset(&rig.transform());
  // Slightly above and behind the rig, about 0.83 away in all, which is well beyond the near plane
  // at 0.1.
  trail.offset = {0, 0.22f, -0.8f};

  // ---- the HUD: the drone button, and the flying controls shown while on
  Transform& canvas = FrontDoorUi::MakeCanvas(world, kCanvas, 6).transform();
  engine::RectTransform& controls = FrontDoorUi::Group(world, kControls, canvas, FrontDoorUi::Fill());
  drone.movementJoystick.reset(&Stick(world, controls.transform(), "AreaMover", {0, 0}, {0.4f, 0.6f}, "Mover"));
  // The look area starts at 0.52, clear of the move area's end at 0.4, and stops at 0.88, about x
  // 1690 of 1920. The hold buttons are 150 wide around x 1800, so they begin at 1725 and stay
  // outside it.
  drone.viewJoystick.reset(&Stick(world, controls.transform(), "AreaOlhar", {0.52f, 0}, {0.88f, 0.6f}, "Olhar"));
  HoldButton(world, controls.transform(), "BotaoSubir", {{1, 0}, {-120, 480}, {150, 150}}, ControlIcons::Icon::Throttle,
             "Subir", drone, &DronePrint::StartMovingUp, &DronePrint::StopMovingUp);
  HoldButton(world, controls.transform(), "BotaoDescer", {{1, 0}, {-120, 280}, {150, 150}}, ControlIcons::Icon::Brake,
             "Descer", drone, &DronePrint::StartMovingDown, &DronePrint::StopMovingDown);
  engine::RectTransform& fovPanel =
      FrontDoorUi::Panel(world, "PainelCampoDeVisao", controls.transform(), {{0.5f, 1}, {0, -70}, {640, 100}},
                         {0.05f, 0.06f, 0.09f, 0.6f});
  FrontDoorUi::Label(world, "Rotulo", fovPanel.transform(), {{0, 0.5f}, {115, 0}, {210, 60}}, "Campo de visão", 26);
  drone.fovSlider.reset(
      &FrontDoorUi::MakeSlider(world, "CampoDeVisao", fovPanel.transform(), {{1, 0.5f}, {-200, 0}, {360, 34}}, kFovMin, kFovMax));
  // Caption of the trailing view, at its lower edge: it spans x 22 to 502 on a 1920-wide canvas,
  // where the view spans about 23 to 522. A change to kFollowViewport needs a matching change
  // here.
  FrontDoorUi::Label(world, "Rotulo", controls.transform(), {{0, 1}, {262, -340}, {480, 40}}, "Drone", 26)
      .setRaycastTarget(false);
  // The sticks, hold buttons and slider share this parent, so one call shows or hides them all.
  controls.gameObject().SetActive(false);

  // x 1050-1230, y 260-410 at 16:9: clear of the bike's own buttons while
  // riding and of the on-foot buttons while walking; held by the bottom-right
  // corner like them, so it keeps clear on narrower screens too.
  engine::Button& button = FrontDoorUi::MakeButton(world, kButton, canvas, {{1, 0}, {-780, 335}, {180, 150}}, "Drone");
  SetInnerFontSize(button, 34);
  // The listener checks each handle by itself: without the rig a press does nothing, while a lost
  // view or panel is just passed over.
  engine::Handle<GameObject> rigHandle(&rig), followHandle(&follow), controlsHandle(&controls.gameObject());
  button.onClick().AddListener(button, [&world, rigHandle, followHandle, controlsHandle, &button] {
    GameObject* drone = rigHandle.get();
    if (!drone) return;
    // The new state is the opposite of the rig's own flag. The rig starts inactive, so the first
    // press gives true.
    const bool on = !drone->activeSelf();
    // Must come before the rig is activated, so that the bike's canvases already carry the tag
    // when the drone comes on.
    if (on) TagBikeCanvases(world);
    drone->SetActive(on);
    if (GameObject* view = followHandle.get()) view->SetActive(on);
    if (GameObject* panel = controlsHandle.get()) panel->SetActive(on);
    // The caption names what the next press does: "Sair" while the drone is on, "Drone" while it
    // is off.
    if (engine::Transform* caption = button.transform().Find("Texto")) {
      if (auto* text = caption->gameObject().GetComponent<engine::Text>()) text->setText(on ? "Sair" : "Drone");
    }
  });
  // Switched off only after everything is wired. Both cameras must start inactive together with
  // the controls, or the first press would turn the drone off and leave the three out of step.
  rig.SetActive(false);
  follow.SetActive(false);
}

}  // namespace Ridcore::DroneContent
