/*
 * Builds the city's bike workshop at its anchor: the bay, the buttons to enter and leave, and the
 * cameras and screen frame used while customising. Build creates the AcionarBotao component early
 * because the rig, the summary and the listeners refer to it. WorkshopRig gathers the cameras and
 * frame sizes, OficinaPilotos links part buttons to close-ups, and ChangeColor edits the held
 * bike's paint. Entering passes that bike's paint to ChangeColor; leaving closes the picker. The
 * canvases to be tagged are looked up by name, so they must exist before Build runs.
 */
#include "content/garage/WorkshopBooth.h"

#include <array>
#include <string>

#include "content/BikeHud.h"
#include "content/StaticBox.h"
#include "content/Visuals.h"
#include "content/city/CityLayout.h"
#include "content/garage/PartVariants.h"
#include "content/garage/ShotCamera.h"
#include "content/garage/WorkshopRig.h"
#include "content/garage/WorkshopSummary.h"
#include "content/rider/RespawnButton.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Tags.h"
#include "game/garage/AcionarBotao.h"
#include "game/garage/BikeColour.h"
#include "game/garage/ChangeColor.h"
#include "game/garage/OficinaPilotos.h"

namespace Ridcore::WorkshopBooth {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;
namespace math = engine::math;

namespace {

// The frame round the view, canvas units (1920 x 1080 on a 16:9 screen).
constexpr float kPanelWidth = 600;
constexpr float kTopHeight = 400;
constexpr float kSideWidth = 480;
constexpr const char* kPicker = "SeletorDeCor";

// In the held bike's frame: origin at the rear axle, +z ahead, +x the exhaust side.
const Shot kOverview{"CameraOficina", {3.6f, 1.95f, 5.45f}, {0, 0.45f, 0.95f}, 34};
const std::array<Shot, 3> kCloseUps{{{"CameraEscapamento", {2.6f, 0.5f, -0.9f}, {0.15f, 0.08f, 0.55f}, 34},
                                     {"CameraBanco", {1.3f, 1.7f, -1.6f}, {0, 0.45f, 0.6f}, 36},
                                     {"CameraCarenagem", {2.0f, 1.0f, 3.1f}, {0, 0.35f, 1.15f}, 38}}};
// kParts, kCaptions and kCloseUps are read with one index in Build, so their orders must agree:
// index 1 is the seat in all three.
constexpr std::array<const char*, 3> kParts{PartVariants::kExhaust, PartVariants::kSeat, PartVariants::kFairing};
constexpr std::array<const char*, 3> kCaptions{"Escapamento", "Banco", "Carenagem"};

engine::Camera& MakeCamera(engine::World& world, Transform& rig, const Shot& shot, float depth) {
  engine::Camera& camera = MakeShotCamera(world, rig, shot, depth);
  // The rig must already carry WorkshopRig, as the pointer is used without a test; Build adds it
  // before making the first camera.
  rig.gameObject().GetComponent<WorkshopRig>()->cameras.emplace_back(&camera);
  return camera;
}

// The bay: its floor marked in the lane, a roof on two posts on the pavement, the sign.
void BuildBay(engine::World& world, GameObject& booth) {
  Visuals& visuals = Visuals::Of(world);
  // The posts and roof are placed in world axes from this position, while the floor, stripes and
  // sign are children in the booth's frame.
  const Vec3 at = booth.transform().position();
  GameObject& floor = world.CreateGameObject("Piso", &booth.transform());
  Visuals::Show(floor, visuals.mesh("oficina.piso", [] { return engine::primitives::Box({3.6f, 0.02f, 5.4f}); }),
                visuals.colour("oficina.piso", {0.2f, 0.24f, 0.3f, 1}));
  floor.transform().setLocalPosition({0, 0.012f, 0});
  GameObject& border = world.CreateGameObject("Faixas", &booth.transform());
  Visuals::Show(border, visuals.mesh("oficina.faixas", [] {
                  std::vector<engine::MeshPart> parts;
                  const auto strip = engine::primitives::Box({1, 1, 1});
                  for (const float x : {-1.75f, 1.75f}) parts.push_back({strip, math::TRS({x, 0, 0}, math::kIdentity, {0.12f, 0.024f, 5.4f})});
                  for (const float z : {-2.65f, 2.65f}) parts.push_back({strip, math::TRS({0, 0, z}, math::kIdentity, {3.6f, 0.024f, 0.12f})});
                  return engine::Mesh::Merge("oficina.faixas", parts);
                }),
                visuals.colour("oficina.faixas", {0.98f, 0.78f, 0.1f, 1}));
  // The 0.024 thick stripes run from 0.002 to 0.026 in height and the 0.02 thick floor from 0.002
  // to 0.022, so the stripes show 0.004 above it where they overlap.
  border.transform().setLocalPosition({0, 0.014f, 0});

  const Vec4 steel{0.3f, 0.32f, 0.36f, 1};
  const float postX = at.x - 2.6f;  // on the pavement, clear of the lane
  for (const float dz : {-2.4f, 2.4f}) {
    StaticBox(world, "Coluna", "oficina.coluna", {postX, 1.7f, at.z + dz}, math::kIdentity, {0.22f, 3.4f, 0.22f}, steel);
  }
  // The posts end at 3.4, which is the roof's underside (3.48 - 0.08). Across x the roof spans
  // at.x - 2.9 to at.x + 1.9, so it reaches past the posts at at.x - 2.6.
  StaticBox(world, "Telhado", "oficina.telhado", {at.x - 0.5f, 3.48f, at.z}, math::kIdentity, {4.8f, 0.16f, 5.8f},
            {0.75f, 0.2f, 0.12f, 1});
  GameObject& sign = world.CreateGameObject("Placa", &booth.transform());
  sign.transform().setLocalPosition({-0.5f, 3.95f, -2.95f});
  sign.transform().setLocalRotation(math::Euler(0, 0, 0));
  auto& text = sign.AddComponent<engine::WorldText>();
  text.text = "OFICINA";
  text.height = 0.5f;
  text.color = {1, 0.85f, 0.2f, 1};
  text.backgroundColor = {0.08f, 0.08f, 0.1f, 0.9f};
}

// What the booth hides while it holds the bike: the options (a respawn at
// another spawn point would carry the held bike off) and the rider's respawn.
void TagHiddenControls(engine::World& world) {
  // An absent canvas is skipped. The tags are the ones Build gives the booth as tagObjeto and
  // tagObjeto2.
  if (GameObject* options = world.Find("CanvasOpcoes")) options->setTag(kOptionsTag);
  if (GameObject* hud = world.Find(BikeHud::kCanvas)) {
    if (Transform* respawn = hud->transform().Find(RespawnButton::kButton)) respawn->gameObject().setTag(kRespawnTag);
  }
}


// The frame round the workshop's view (opaque, over the riding HUD): the
// buttons' panel on the left, a bar with the hint on top, and the colour's
// bar on the right.
struct Frame {
  Transform* panel;
  Transform* side;
};

// A frame piece: stretched between two anchors, `size` across (0 along a stretch).
Transform& FramePiece(engine::World& world, const char* name, Transform& canvas, engine::Vec2 anchorMin,
                      engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 position) {
  engine::RectTransform& piece = FrontDoorUi::Panel(world, name, canvas, FrontDoorUi::Fill(), {0.07f, 0.08f, 0.11f, 1});
  piece.setAnchors(anchorMin, anchorMax);
  piece.setSizeDelta(size);
  piece.setAnchoredPosition(position);
  return piece.transform();
}

Frame BuildFrame(engine::World& world, WorkshopRig& rig) {
  engine::Canvas& frameCanvas = FrontDoorUi::MakeCanvas(world, "CanvasOficina", 24, &rig.transform());
  Transform& canvas = frameCanvas.transform();
  rig.frame = frameCanvas;
  // The rig is told the same sizes the pieces below use; changing one without the other would part
  // the view from its frame. On 1920 x 1080 the opening is 840 x 680.
  rig.left = kPanelWidth;
  rig.top = kTopHeight;
  rig.right = kSideWidth;
  Transform& panel = FramePiece(world, "Painel", canvas, {0, 0}, {0, 1}, {kPanelWidth, 0}, {kPanelWidth * 0.5f, 0});
  FrontDoorUi::Label(world, "Titulo", panel, {{0.5f, 1}, {0, -70}, {480, 90}}, "Oficina", 56);
  // A stretched axis adds its size to the anchored span: 1920 - 600 gives a bar 1320 wide, and the
  // shift of 300 puts it from x 600 to the right edge, clear of the panel.
  Transform& top = FramePiece(world, "Topo", canvas, {0, 1}, {1, 1}, {-kPanelWidth, kTopHeight},
                              {kPanelWidth * 0.5f, -kTopHeight * 0.5f});
  FrontDoorUi::Label(world, "Dica", top, {{0.5f, 1}, {0, -80}, {1200, 70}}, "Troque as peças e a cor da sua moto", 40);
  Transform& side = FramePiece(world, "Lado", canvas, {1, 0}, {1, 1}, {kSideWidth, -kTopHeight},
                               {-kSideWidth * 0.5f, -kTopHeight * 0.5f});
  return {&panel, &side};
}

// The fitted parts at the top of the side bar.
void BuildSummary(engine::World& world, Transform& side, AcionarBotao& booth) {
  auto& summary = side.gameObject().AddComponent<WorkshopSummary>();
  summary.booth = booth;
  FrontDoorUi::Label(world, "Pecas", side, {{0.5f, 1}, {0, -50}, {440, 60}}, "Peças da moto", 40);
  // Lines start empty and go into the summary in kParts order, at -110, -158 and -206 from the
  // top.
  for (size_t i = 0; i < kParts.size(); ++i) {
    engine::Text& line = FrontDoorUi::Label(world, std::string("Peca") + kParts[i], side,
                                            {{0.5f, 1}, {0, -110 - 48 * static_cast<float>(i)}, {440, 48}}, "", 32);
    line.setColor({0.98f, 0.8f, 0.35f, 1});
    summary.lines.emplace_back(&line);
  }
}

// Rows are 95 apart and buttons 84 high, leaving 11 between them; row 0 is at -165 and row 4 at
// -545. Build uses 0 to 2 for the parts, 3 for the colour and 4 for the overview.
engine::Button& PanelButton(engine::World& world, Transform& panel, const char* name, const char* caption, int row) {
  return FrontDoorUi::MakeButton(world, name, panel, {{0.5f, 1}, {0, -165 - 95 * static_cast<float>(row)}, {460, 84}},
                                 caption);
}

// The colour picker, enlarged in the side bar; names without spaces, so a
// script can address its controls.
engine::ColorPicker& BuildPicker(engine::World& world, Transform& side) {
  engine::ColorPicker& picker = engine::ColorPicker::Build(world, side);
  picker.gameObject().setName(kPicker);
  picker.title().setFontSize(22);
  picker.title().setColor({1, 1, 1, 1});
  for (int channel = 0; channel < 4; ++channel) {
    engine::GameObject& slider = picker.channelSlider(channel).gameObject();
    // The first letter becomes the slider's whole name and also finds its label, so the channels
    // need different first letters. A label that is not found is skipped.
    const std::string letter = slider.name().substr(0, 1);
    slider.setName(letter);
    if (Transform* label = picker.transform().Find(letter + " Label")) {
      auto* text = label->gameObject().GetComponent<engine::Text>();
      text->setFontSize(20);
      text->setColor({1, 1, 1, 1});
    }
  }
  auto& rect = *picker.gameObject().GetComponent<engine::RectTransform>();
  rect.setAnchors({0.5f, 0}, {0.5f, 0});
  rect.setAnchoredPosition({0, 270});
  picker.transform().setLocalScale({1.3f, 1.3f, 1});
  return picker;
}

}  // namespace

void Build(engine::World& world) {
  const auto anchor = CityLayout::Default().anchor(CityLayout::kAnchorWorkshop);
  // Without the anchor nothing is built and no control is tagged.
  if (!anchor) {
    world.log().error("WorkshopBooth: a cidade não tem a âncora da oficina");
    return;
  }
  TagHiddenControls(world);
  GameObject& boothObject = world.CreateGameObject(kBooth);
  boothObject.transform().SetPositionAndRotation(anchor->position, math::Euler(0, anchor->heading, 0));
  BuildBay(world, boothObject);
  auto& booth = boothObject.AddComponent<AcionarBotao>();
  booth.tagDoAlvo = Tags::kPlayer;
  booth.distanciaAcionamento = kReach;
  booth.tagObjeto = kOptionsTag;
  booth.tagObjeto2 = kRespawnTag;

  // Side by side at the top, under the trick buttons; inside, the frame's top covers the enter
  // button and the leave button stays on top of it.
  Transform& entry = FrontDoorUi::MakeCanvas(world, "CanvasCabine", 23).transform();
  booth.botaoEspecifico =
      FrontDoorUi::MakeButton(world, "EntrarOficina", entry, {{0.5f, 1}, {-170, -320}, {300, 100}}, "Oficina");
  Transform& exit = FrontDoorUi::MakeCanvas(world, "CanvasCabineSaida", 25).transform();
  booth.botaoDesativar = FrontDoorUi::MakeButton(world, "SairOficina", exit, {{0.5f, 1}, {170, -320}, {300, 100}}, "Sair");

  // Shown while customising: the cameras on the bike and the frame round their view.
  GameObject& rig = world.CreateGameObject("PersonalizacaoOficina");
  auto& follower = rig.AddComponent<WorkshopRig>();
  follower.booth = booth;
  booth.objetoPersonalizado = rig;
  MakeCamera(world, rig.transform(), kOverview, 5);
  const Frame frame = BuildFrame(world, follower);
  BuildSummary(world, *frame.side, booth);

  auto& workshop = boothObject.AddComponent<OficinaPilotos>();
  workshop.instanceID = kBooth;
  // Made before the loop though it sits in the last row, because the part entries below hold it.
  engine::Button& overview = PanelButton(world, *frame.panel, "VisaoGeral", "Visão geral", 4);
  for (size_t i = 0; i < kParts.size(); ++i) {
    engine::Button& button = PanelButton(world, *frame.panel, kCaptions[i], kCaptions[i], static_cast<int>(i));
    // Depth 6 draws a close-up after the overview's 5, so an active one covers it; the close-ups
    // start switched off and leave the overview in view.
    engine::Camera& closeUp = MakeCamera(world, rig.transform(), kCloseUps[i], 6);
    closeUp.gameObject().SetActive(false);
    workshop.pecasBotoes.push_back({kParts[i], button, closeUp, overview, 0});
    booth.botoes.emplace_back(&button);
  }
  // botoes ends up as exhaust, seat, fairing, overview, colour. The picker's close button and the
  // leave button are not in it.
  booth.botoes.emplace_back(&overview);

  engine::Button& paint = PanelButton(world, *frame.panel, "Cor", "Cor", 3);
  booth.botoes.emplace_back(&paint);
  engine::ColorPicker& picker = BuildPicker(world, *frame.side);
  // As a child of the picker it takes the 1.3 scale, so 160 x 40 shows as 208 x 52, with its
  // centre below the picker's lower edge.
  engine::Button& closePaint =
      FrontDoorUi::MakeButton(world, "FecharCor", picker.transform(), {{0.5f, 0}, {0, -30}, {160, 40}}, "Fechar");
  if (Transform* caption = closePaint.transform().Find("Texto")) caption->gameObject().GetComponent<engine::Text>()->setFontSize(20);
  auto& colour = boothObject.AddComponent<ChangeColor>();
  colour.changeColorButton = paint;
  colour.finalizeButton = closePaint;

  // Entering edits the held bike's own paint; leaving closes the picker.
  AcionarBotao* boothPtr = &booth;
  // The bike is looked up at the click, since the one held is not known while building. The
  // captured components live on the booth object, so the listener can outlast this function.
  booth.botaoEspecifico->onClick().AddListener(colour, [boothPtr, &colour] {
    const engine::Rigidbody* body = boothPtr->motoRigidbody.get();
    const BikeColour* own = body ? body->gameObject().GetComponent<BikeColour>() : nullptr;
    // With no held body, or a bike without BikeColour, ChangeColor is not given a new material.
    // Otherwise it gets the very paint that PartVariants::Fit put on the bodywork, so an edit
    // shows on all those pieces.
    if (own) colour.setMaterial(own->paint, own->colourKey);
  });
  booth.botaoDesativar->onClick().AddListener(colour, [&colour] { colour.Close(); });
}

}  // namespace Ridcore::WorkshopBooth
