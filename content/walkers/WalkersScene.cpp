/*
 * Builds a paved square with a fountain and two ways to walk it, one by touch and one by keyboard
 * and mouse, plus a small orbiting view of the fountain in a corner of the screen. Build lays the
 * surroundings first, since the orbit view takes its centre from the fountain, and makes both
 * walkers up front. The switch button then only turns objects on and off: the touch walker goes
 * together with its screen controls, the keyboard walker alone. The orbit view and the button have
 * their own canvas, so they stay in both modes.
 */
#include "content/walkers/WalkersScene.h"

#include <functional>
#include <memory>
#include <string>

#include "content/StaticBox.h"
#include "content/Visuals.h"
#include "content/hud/InnerLabel.h"
#include "content/look/ControlIcons.h"
#include "content/look/Daylight.h"
#include "content/look/GroundCover.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "game/onfoot/CameraRotation.h"
#include "game/onfoot/CharacterControl.h"
#include "game/onfoot/MobileControl.h"

namespace Ridcore::WalkersScene {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;
namespace primitives = engine::primitives;

namespace {

constexpr float kGround = 140;
constexpr float kSquare = 44;  // the paved square's side
constexpr float kEyeHeight = 1.62f;
constexpr float kPadSize = 220;  // the touch pads, pixels
// The orbit view's place on the screen (fractions, bottom-left origin).
const Vec2 kOrbitMin{0.012f, 0.66f};
const Vec2 kOrbitMax{0.272f, 0.98f};

const Vec4 kStone{0.78f, 0.76f, 0.72f, 1};
const Vec4 kWater{0.25f, 0.55f, 0.85f, 1};
const Vec4 kWood{0.5f, 0.33f, 0.18f, 1};
const Vec4 kIron{0.16f, 0.17f, 0.19f, 1};
const Vec4 kLeaves{0.25f, 0.55f, 0.22f, 1};

// A solid piece: a mesh in a colour, blocking walkers with a box.
GameObject& Solid(engine::World& world, const std::string& name, const std::string& key, const Vec3& at,
                  const std::function<std::shared_ptr<engine::Mesh>()>& make, const Vec4& colour, const Vec3& blocks) {
  GameObject& object = world.CreateGameObject(name);
  object.transform().setPosition(at);
  // A zero size means no collider, for a piece that walkers may pass through.
  if (blocks != Vec3(0, 0, 0)) object.AddComponent<engine::BoxCollider>().setSize(blocks);
  Visuals& visuals = Visuals::Of(world);
  Visuals::Show(object, visuals.mesh("pedestres." + key, make), visuals.colour("pedestres." + key, colour));
  return object;
}

// A look-only piece under `parent`.
void Dress(engine::World& world, GameObject& parent, const std::string& key, const Vec3& local,
           const std::function<std::shared_ptr<engine::Mesh>()>& make, const std::shared_ptr<engine::Material>& material) {
  GameObject& piece = world.CreateGameObject(key, &parent.transform());
  piece.transform().setLocalPosition(local);
  Visuals::Show(piece, Visuals::Of(world).mesh("pedestres." + key, make), material);
}

GameObject& Fountain(engine::World& world) {
  GameObject& basin =
      Solid(world, kFountain, "bacia", {0, 0.35f, 0}, [] { return primitives::Cylinder(4, 0.7f, 40); }, kStone, {7, 0.7f, 7});
  Visuals& visuals = Visuals::Of(world);
  // Heights are relative to the basin's centre at 0.35. The water's centre is at 0.68 and its top
  // at 0.71, just above the 0.7 rim, so the two faces do not coincide and flicker.
  Dress(world, basin, "agua", {0, 0.33f, 0}, [] { return primitives::Cylinder(3.6f, 0.06f, 40); },
        visuals.colour("pedestres.agua", kWater));
  // The column runs from 0.2 to 2.4 in the basin's space and ends inside the bowl, which spans
  // 2.25 to 2.55, so no gap shows.
  Dress(world, basin, "coluna", {0, 1.3f, 0}, [] { return primitives::Cylinder(0.45f, 2.2f, 20); },
        visuals.colour("pedestres.bacia", kStone));
  Dress(world, basin, "taca", {0, 2.4f, 0}, [] { return primitives::Cylinder(1.4f, 0.3f, 32); },
        visuals.colour("pedestres.bacia", kStone));
  Dress(world, basin, "jato", {0, 3.0f, 0}, [] { return primitives::Capsule(0.18f, 1.2f); },
        visuals.colour("pedestres.agua", kWater));
  return basin;
}

void Bench(engine::World& world, const Vec3& at, float yaw) {
  GameObject& seat = StaticBox(world, "Banco", "pedestres.banco", at + Vec3(0, 0.45f, 0), math::Euler(0, yaw, 0),
                               {2.2f, 0.12f, 0.6f}, kWood);
  // The backrest is on the -z side, so a bench faces its own +z and yaw gives the direction a
  // sitter looks.
  Dress(world, seat, "encosto", {0, 0.35f, -0.27f}, [] { return primitives::Box({2.2f, 0.5f, 0.08f}); },
        Visuals::Of(world).colour("pedestres.banco", kWood));
  for (const float side : {-0.95f, 0.95f}) {
    Dress(world, seat, "pe", {side, -0.23f, 0}, [] { return primitives::Box({0.1f, 0.45f, 0.55f}); },
          Visuals::Of(world).colour("pedestres.ferro", kIron));
  }
}

void Lamp(engine::World& world, const Vec3& at) {
  GameObject& post =
      Solid(world, "Poste", "poste", at + Vec3(0, 2, 0), [] { return primitives::Cylinder(0.08f, 4, 12); }, kIron, {0.2f, 4, 0.2f});
  auto light = Visuals::Of(world).colour("pedestres.lampada", {1, 0.93f, 0.7f, 1});
  // The material is fetched by key, so a later lamp can receive one that is already glowing; the
  // check leaves it alone. The glow is on the material only, as no light is added here.
  if (!light->IsKeywordEnabled(engine::Material::kEmissionKeyword)) {
    light->EnableKeyword(engine::Material::kEmissionKeyword);
    light->SetColor(engine::Material::kEmissionColor, {0.9f, 0.8f, 0.5f, 1});
  }
  Dress(world, post, "lampada", {0, 2.1f, 0}, [] { return primitives::Sphere(0.28f, 16, 10); }, light);
}

void Tree(engine::World& world, const Vec3& at, float size) {
  GameObject& trunk = Solid(world, "Arvore", "tronco", at + Vec3(0, 1.4f, 0), [] { return primitives::Cylinder(0.2f, 2.8f, 12); },
                            kWood, {0.45f, 2.8f, 0.45f});
  auto crown = Visuals::Of(world).colour("pedestres.copa", kLeaves);
  Dress(world, trunk, "copa", {0, 1.9f, 0}, [] { return primitives::Sphere(1.6f, 20, 14); }, crown);
  // Scaling the trunk carries the crown along, since the crown is its child.
  trunk.transform().setLocalScale({size, size, size});
}

void Houses(engine::World& world) {
  const Vec4 colours[] = {{0.9f, 0.78f, 0.55f, 1}, {0.75f, 0.45f, 0.38f, 1}, {0.55f, 0.7f, 0.8f, 1},
                          {0.92f, 0.9f, 0.82f, 1}, {0.65f, 0.75f, 0.5f, 1}};
  int n = 0;
  for (int side = 0; side < 4; ++side) {
    for (int i = -2; i <= 2; ++i) {
      // Skipping before n is raised keeps the numbering gapless, 0 to 18. The opening runs from x
      // -4.7 to 4.7, enough for the street's 8 units.
      if (side == 0 && i == 0) continue;  // the street out of the square, south
      const float along = static_cast<float>(i) * 9;
      // The factor cycles through 0, 3, 2, 1, so the heights repeat as 6, 13.5, 11 and 8.5.
      const float height = 6 + static_cast<float>((n * 7) % 4) * 2.5f;
      // The centres lie 28 out and the houses are 9 deep, so their fronts stand at 23.5, which is
      // 1.5 beyond the paving.
      const float out = kSquare / 2 + 6;
      const Vec3 centre = side == 0   ? Vec3(along, height / 2, -out)
                          : side == 1 ? Vec3(out, height / 2, along)
                          : side == 2 ? Vec3(-along, height / 2, out)
                                      : Vec3(-out, height / 2, -along);
      const Vec3 size = side % 2 == 0 ? Vec3(8.6f, height, 9) : Vec3(9, height, 8.6f);
      // Colour repeats every 5 houses and height every 4, so the pair in the key first repeats
      // after 20. With 19 houses each key stands for one size, although width and depth swap
      // between sides; more houses would need the side in the key.
      StaticBox(world, "Casa", "pedestres.casa" + std::to_string(n % 5) + "." + std::to_string(static_cast<int>(height)),
                centre, math::kIdentity, size, colours[n % 5]);
      ++n;
    }
  }
}

void Stage(engine::World& world) {
  GameObject& ground = StaticBox(world, "Chao", "pedestres.chao", {0, -0.5f, 0}, math::kIdentity, {kGround, 1, kGround},
                                 {0.4f, 0.5f, 0.35f, 1});
  ground.setTag(Tags::kGround);
  GroundCover::Lay(world, ground, GroundCover::Surface::Grass, Vec2(-kGround / 2), Vec2(kGround / 2), 0.004f);
  GroundCover::Lay(world, ground, GroundCover::Surface::Concrete, Vec2(-kSquare / 2), Vec2(kSquare / 2), 0.008f);
  // The street ends at z -22, where the concrete begins, so those two can share the value 0.008.
  // Both lie over the grass, which has the lower 0.004.
  GroundCover::Lay(world, ground, GroundCover::Surface::Asphalt, {-4, -kGround / 2}, {4, -kSquare / 2}, 0.008f);
  Daylight::Apply(world);
  Houses(world);
  for (const float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Each diagonal carries a bench at 9 from the centre, a lamp at 13.05 and a tree at 18.45. The
    // extra 180 degrees turn the bench to face the fountain.
    const Vec3 out = math::Rotate(math::Euler(0, a, 0), {0, 0, 9});
    Bench(world, out, a + 180);
    Lamp(world, out * 1.45f);
    Tree(world, out * 2.05f, 1.1f);
  }
  for (const float x : {-16.0f, 16.0f}) {
    for (const float z : {-16.0f, 0.0f, 16.0f}) Tree(world, {x, 0, z}, 0.9f);
  }
}

// A walker standing at `at` facing +z with its camera at eye height.
GameObject& Walker(engine::World& world, const char* name, const Vec3& at) {
  GameObject& walker = world.CreateGameObject(name);
  walker.setTag(Tags::kPlayer);
  walker.transform().setPosition(at);
  auto& capsule = walker.AddComponent<engine::CharacterController>();
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);
  // Half the height, which puts the capsule's bottom at the walker's origin, so positions are
  // given at foot level.
  capsule.setCenter({0, 0.9f, 0});
  GameObject& eye = world.CreateGameObject(Tags::kWalkerCameraName, &walker.transform());
  // Both walkers' cameras carry the main camera tag, as both bodies carry the player tag. A lookup
  // by tag is clear only while one walker is active, which Build and the switch button see to.
  eye.setTag(Tags::kMainCamera);
  eye.transform().setLocalPosition({0, kEyeHeight, 0});
  eye.AddComponent<engine::Camera>().fieldOfView = 65;
  return walker;
}

// A pad of the touch walker: the stick ring with its knob, `corner` of the screen.
void Pad(engine::World& world, Transform& area, const char* name, Vec2 corner, Vec2 offset) {
  engine::RectTransform& ring = engine::RectTransform::Create(world, name, &area);
  ring.setAnchors(corner, corner);
  ring.setSizeDelta({kPadSize, kPadSize});
  ring.setAnchoredPosition(offset);
  auto& image = ring.gameObject().AddComponent<engine::Image>();
  image.setSprite(ControlIcons::Of(world, ControlIcons::Icon::StickRing));
  // Ring and knob let touches through to the full-screen area behind them, where MobileControl
  // sits.
  image.setRaycastTarget(false);
  engine::RectTransform& knob = engine::RectTransform::Create(world, "Botao", &ring.transform());
  knob.setSizeDelta({kPadSize * 0.45f, kPadSize * 0.45f});
  auto& knobImage = knob.gameObject().AddComponent<engine::Image>();
  knobImage.setSprite(ControlIcons::Of(world, ControlIcons::Icon::StickKnob));
  knobImage.setRaycastTarget(false);
}

// The touch walker's screen: a full-screen area in pixels, centred pivot.
GameObject& TouchScreen(engine::World& world, GameObject& walker) {
  auto& canvas = engine::RectTransform::Create(world, "Canvas Pedestre").gameObject().AddComponent<engine::Canvas>();
  engine::RectTransform& area = engine::RectTransform::Create(world, kTouchArea, &canvas.transform());
  area.setAnchors({0, 0}, {1, 1});
  area.setSizeDelta({0, 0});
  area.setAnchoredPosition({0, 0});
  // Fully transparent, but still an image, so the area has something for touches to hit.
  area.gameObject().AddComponent<engine::Image>().setColor({1, 1, 1, 0});
  Pad(world, area.transform(), MobileControl::kAnalogLeft, {0, 0}, {200, 200});
  Pad(world, area.transform(), MobileControl::kLookDirection, {1, 0}, {-200, 200});
  area.gameObject().AddComponent<MobileControl>().player.reset(&walker);
  return canvas.gameObject();
}

void OrbitView(engine::World& world, Transform& hud, GameObject& fountain) {
  GameObject& view = world.CreateGameObject(kOrbitCamera);
  auto& camera = view.AddComponent<engine::Camera>();
  camera.depth = 5;
  // The rect wants a corner and a size, hence the subtraction: 0.26 wide and 0.32 high.
  camera.rect = {kOrbitMin.x, kOrbitMin.y, kOrbitMax.x - kOrbitMin.x, kOrbitMax.y - kOrbitMin.y};
  camera.fieldOfView = 50;
  const Vec3 centre = fountain.transform().position() + Vec3(0, 1.5f, 0);
  GameObject& focus = world.CreateGameObject("CentroDaVista");
  focus.transform().setPosition(centre);
  const engine::Quat start = math::Euler(22, 35, 0);
  constexpr float kDistance = 16;
  // Stepping back along the camera's own -z keeps the centre in the middle of the view.
  // CameraRotation gets the same distance, so the first drag has no jump in range to make.
  view.transform().SetPositionAndRotation(centre + math::Rotate(start, {0, 0, -kDistance}), start);

  engine::RectTransform& panel = FrontDoorUi::Group(world, kOrbitPanel, hud, FrontDoorUi::Fill());
  // These are the camera's own screen fractions, so drags land on the picture; change both
  // together.
  panel.setAnchors(kOrbitMin, kOrbitMax);
  panel.gameObject().AddComponent<engine::Image>().setColor({1, 1, 1, 0});
  FrontDoorUi::Label(world, "Rotulo", panel.transform(), {{0.5f, 0}, {0, 24}, {460, 40}}, "Arraste para girar", 26)
      .setRaycastTarget(false);
  auto& orbit = panel.gameObject().AddComponent<CameraRotation>();
  orbit.target.reset(&focus.transform());
  orbit.camera.reset(&view.transform());
  orbit.touchPanel.reset(&panel);
  orbit.distance = kDistance;
}

}  // namespace

void Build(engine::World& world) {
  world.system<engine::EventSystem>();
  Stage(world);
  GameObject& fountain = Fountain(world);

  GameObject& touch = Walker(world, kTouchWalker, kTouchStart);
  GameObject& touchScreen = TouchScreen(world, touch);
  GameObject& keyboard = Walker(world, kKeyboardWalker, kKeyboardStart);
  keyboard.AddComponent<CharacterControl>();
  // Switched off only after its parts are added, leaving the touch walker as the one in use at the
  // start.
  keyboard.SetActive(false);

  Transform& hud = FrontDoorUi::MakeCanvas(world, "Canvas Vistas", 2).transform();
  OrbitView(world, hud, fountain);
  engine::Button& toggle =
      FrontDoorUi::MakeButton(world, kSwitchButton, hud, {{1, 1}, {-210, -70}, {380, 100}}, "Teclado e mouse");
  SetInnerFontSize(toggle, 32);
  // Handles, unlike plain pointers, can be asked later whether the object still exists; the
  // listener does so at each press.
  engine::Handle<GameObject> touchHandle(&touch), screenHandle(&touchScreen), keyboardHandle(&keyboard);
  toggle.onClick().AddListener(toggle, [touchHandle, screenHandle, keyboardHandle, &toggle] {
    GameObject* byTouch = touchHandle.get();
    GameObject* byKeys = keyboardHandle.get();
    if (!byTouch || !byKeys) return;
    // The keyboard walker's own state is the mode, so no separate flag can drift from it. On the
    // first press it is inactive, keys becomes true, and the touch walker and its screen go off.
    const bool keys = !byKeys->activeSelf();
    byTouch->SetActive(!keys);
    if (GameObject* screen = screenHandle.get()) screen->SetActive(!keys);
    byKeys->SetActive(keys);
    if (Transform* caption = toggle.transform().Find("Texto")) {
      // The caption names the mode that the next press brings, not the current one.
      if (auto* text = caption->gameObject().GetComponent<engine::Text>()) text->setText(keys ? "Toque" : "Teclado e mouse");
    }
  });
}

}  // namespace Ridcore::WalkersScene
