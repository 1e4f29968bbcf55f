/*
 * Assembles the riding scene's HUD and the world objects it works with, then links them by handles
 * and tags. Build makes the canvas first and passes it to the HUD helpers. The ProximityActivator
 * is created early because the gas station and the delivery guide take handles to it later.
 * Beacons and the cargo panel are tied to the activator by tag strings instead, and the positions
 * of the places come from HudPlaces. Build only sets things up; the components it adds do the work
 * afterwards.
 */
#include "content/hud/RidingHud.h"

#include <string>

#include "content/Visuals.h"
#include "content/hud/ChatPanel.h"
#include "content/hud/DeliveryGuide.h"
#include "content/hud/HudPlaces.h"
#include "content/hud/InnerLabel.h"
#include "content/hud/MinimapPicture.h"
#include "content/hud/NamePlateLabels.h"
#include "content/moto/MotoTemplates.h"
#include "content/onfoot/GetOffButton.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/city/LocalPlayerTag.h"
#include "game/city/LocationMarker.h"
#include "game/city/Minimap.h"
#include "game/city/PostoDeGasolina.h"
#include "game/city/ProximityActivator.h"
#include "game/city/SpecialButtonManager.h"
#include "game/common/Tags.h"
#include "game/session/ShowNames.h"

namespace Ridcore::RidingHud {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using FrontDoorUi::Place;

namespace {

const Vec4 kMoneyColour{0.45f, 1, 0.45f, 1};
const Vec4 kBonusColour{1, 0.86f, 0.2f, 1};
const Vec4 kHudPanel{0.05f, 0.06f, 0.09f, 0.72f};

// Minimap: a 320-unit window on a picture of 2 map units per metre.
constexpr float kMinimapWindow = 320;
// At 2 units per metre the 320-unit window shows 160 metres of the city from side to side.
constexpr float kMapUnitsPerMetre = 2;

// A button whose caption uses a smaller font than the menus' buttons.
engine::Button& SmallButton(engine::World& world, const std::string& name, Transform& parent, const Place& place,
                            const std::string& caption, int fontSize) {
  engine::Button& button = FrontDoorUi::MakeButton(world, name, parent, place, caption);
  SetInnerFontSize(button, fontSize);
  return button;
}

// Holds references only, so it must not outlive the world and canvas it was made from; Build keeps
// it as a local.
struct Hud {
  engine::World& world;
  Transform& canvas;
};

// A coloured world mesh on its own object.
GameObject& Prop(engine::World& world, const std::string& name, Transform* parent, Vec3 localPosition,
                 const std::string& meshKey, const std::function<std::shared_ptr<engine::Mesh>()>& make,
                 const Vec4& colour) {
  GameObject& object = world.CreateGameObject(name);
  // Without a parent, the local position set next is also the world position.
  if (parent) object.transform().SetParent(parent, false);
  object.transform().setLocalPosition(localPosition);
  Visuals& visuals = Visuals::Of(world);
  // The mesh key also names the colour, with "hud." in front, so props that share a key should
  // share both shape and colour, as the beacons do.
  Visuals::Show(object, visuals.mesh(meshKey, make), visuals.colour("hud." + meshKey, colour));
  return object;
}

// A flat round pad on the ground where a place is.
GameObject& Pad(engine::World& world, const std::string& name, Vec3 at, const Vec4& colour) {
  GameObject& pad = world.CreateGameObject(name);
  pad.transform().setPosition(at);
  // The key contains the pad's name, so the yellow pickup pad and the cyan drop-off pads do not
  // share one. The slab is 0.06 high and raised by half of that, 0.03, to rest on the ground.
  Prop(world, "Piso", &pad.transform(), {0, 0.03f, 0}, name + ".pad", [] { return engine::primitives::Cylinder(3, 0.06f); },
       colour);
  return pad;
}

// ---------------------------------------------------------------- world places

// The city builds the station's canopy and islands; the pump the refuel
// offer measures from stands at its anchor.
GameObject& BuildGasStation(engine::World& world) {
  GameObject& station = world.CreateGameObject("Posto");
  station.transform().setPosition(HudPlaces::GasPump());
  // The return value is the pump, not the station object above it. Build hands it on as the
  // station's cubo, so that handle refers to a point 0.9 above the anchor.
  return Prop(world, "Bomba", &station.transform(), {0, 0.9f, 0}, "posto.pump",
              [] { return engine::primitives::Box({0.8f, 1.8f, 0.6f}); }, {0.95f, 0.75f, 0.1f, 1});
}

// A tall column over a drop-off point, seen from far: shows where the cargo
// goes. The beacon's own position is the point on the ground.
GameObject& Beacon(engine::World& world, size_t index, Vec3 at) {
  // Index 0 gives kGpsTagPrefix followed by 0. Build makes the same string for gpsTags, and
  // MinimapPicture leaves out objects whose tag starts with this prefix, so all three places must
  // change together.
  const std::string tag = std::string(kGpsTagPrefix) + std::to_string(index);
  GameObject& beacon = world.CreateGameObject(tag);
  beacon.transform().setPosition(at);
  beacon.setTag(tag);
  // Raising the column by 15, half its height of 30, puts its foot on the ground. DeliveryGuide
  // aims at the parent object, so the marker points to the foot and not to the middle of the
  // column.
  Prop(world, "Coluna", &beacon.transform(), {0, 15, 0}, "gps.beacon", [] { return engine::primitives::Cylinder(0.6f, 30); },
       {0.2f, 0.9f, 1, 1});
  return beacon;
}

// ---------------------------------------------------------------- HUD pieces

engine::Text& Value(const Hud& h, const std::string& name, const Place& place, const std::string& text, int size,
                    const Vec4& colour) {
  engine::Text& label = FrontDoorUi::Label(h.world, name, h.canvas, place, text, size);
  label.setColor(colour);
  return label;
}

engine::Slider& FuelGauge(const Hud& h) {
  engine::RectTransform& panel = FrontDoorUi::Panel(h.world, "PainelCombustivel", h.canvas, {{0, 1}, {200, -150}, {360, 70}}, kHudPanel);
  FrontDoorUi::Label(h.world, "Rotulo", panel.transform(), {{0, 0.5f}, {70, 0}, {130, 60}}, "Tanque", 26);
  engine::RectTransform& track =
      FrontDoorUi::Panel(h.world, "Combustivel", panel.transform(), {{0.5f, 0.5f}, {60, 0}, {210, 26}}, {0.2f, 0.2f, 0.22f, 1});
  // The fill adds no size beyond its anchors, which leaves its extent to the slider it is given to
  // below.
  engine::RectTransform& fill = engine::RectTransform::Create(h.world, "Nivel", &track.transform());
  fill.setSizeDelta({0, 0});
  fill.setAnchoredPosition({0, 0});
  fill.gameObject().AddComponent<engine::Image>().setColor({1, 0.62f, 0.1f, 1});
  auto& slider = track.gameObject().AddComponent<engine::Slider>();
  // The gauge only displays a level, so the rider must not be able to drag it.
  slider.setInteractable(false);
  slider.setFillRect(&fill);
  return slider;
}

// The parts are nested: a frame, a masked window inside it, and in the window the picture with the
// rider's dot over it. The frame is 12 units larger than the window, which leaves a border of 6 on
// each side.
void BuildMinimap(const Hud& h) {
  engine::RectTransform& frame = FrontDoorUi::Panel(h.world, "MolduraMinimapa", h.canvas,
                                                    {{1, 1}, {-190, -430}, {kMinimapWindow + 12, kMinimapWindow + 12}},
                                                    {0.9f, 0.9f, 0.9f, 0.85f});
  engine::RectTransform& window = FrontDoorUi::Panel(h.world, "Minimapa", frame.transform(),
                                                     {{0.5f, 0.5f}, {0, 0}, {kMinimapWindow, kMinimapWindow}}, {0.1f, 0.12f, 0.1f, 1});
  window.gameObject().AddComponent<engine::RectMask>();
  // A city side of 500 metres gives a picture of 1000 units, far larger than the 320-unit window;
  // the mask on the window cuts off the rest.
  const float side = HudPlaces::MapSide() * kMapUnitsPerMetre;
  engine::RectTransform& picture = FrontDoorUi::Group(h.world, "Mapa", window.transform(), {{0.5f, 0.5f}, {0, 0}, {side, side}});
  auto& image = picture.gameObject().AddComponent<engine::RawImage>();
  image.setRaycastTarget(false);
  // MinimapPicture paints in Start, so its corner and side have to be set before then. They come
  // from the same HudPlaces calls as the scale and offset below; if the two differed, positions on
  // the map would not match the painted streets.
  auto& painter = picture.gameObject().AddComponent<MinimapPicture>();
  painter.picture.reset(&image);
  painter.worldCorner = HudPlaces::MapCorner();
  painter.worldSide = HudPlaces::MapSide();
  // The local rider stays at the window's centre.
  FrontDoorUi::Panel(h.world, "Voce", window.transform(), {{0.5f, 0.5f}, {0, 0}, {18, 18}}, {0.2f, 0.9f, 1, 1});

  auto& minimap = window.gameObject().AddComponent<Minimap>();
  // Map side over world side: the picture's map units per metre on both axes.
  minimap.ReferencePoints = {{side, side, 0}, {HudPlaces::MapSide(), HudPlaces::MapSide(), 0}};
  // The picture's centre is the middle of the mapped square.
  const Vec2 middle = HudPlaces::MapCorner() + Vec2(HudPlaces::MapSide() / 2);
  // For a square around the origin, corner -250 plus half of 500 is 0 and the offset is zero; a
  // shifted square gives its centre, converted to map units.
  minimap.offset = middle * kMapUnitsPerMetre;
  // The handle named player takes the picture here, not the rider's dot.
  minimap.player.reset(&picture);
  minimap.UserPrefab = MotoTemplates::kMinimapMarker;
}

}  // namespace

void Build(engine::World& world) {
  Hud h{world, FrontDoorUi::MakeCanvas(world, kCanvas, 5).transform()};

  // ---- balance, wheelie bonus and deliveries
  engine::RectTransform& money = FrontDoorUi::Panel(world, "PainelSaldo", h.canvas, {{0, 1}, {200, -65}, {360, 84}}, kHudPanel);
  engine::Text& saldo = FrontDoorUi::Label(world, "Saldo", money.transform(), FrontDoorUi::Fill(), "R$0,00", 48);
  saldo.setColor(kMoneyColour);
  engine::Text& wheelie = Value(h, "BonusWheelie", {{0.5f, 1}, {0, -170}, {520, 90}}, "+R$0,00", 64, kBonusColour);
  engine::Button& pickup = FrontDoorUi::MakeButton(world, "Coletar", h.canvas, {{0.5f, 0}, {0, 330}, {460, 100}}, "Coletar entrega");
  engine::RectTransform& cargo =
      FrontDoorUi::Panel(world, "CargaABordo", h.canvas, {{0.5f, 1}, {0, -70}, {520, 70}}, {0.15f, 0.45f, 0.75f, 0.9f});
  FrontDoorUi::Label(world, "Texto", cargo.transform(), FrontDoorUi::Fill(), "Entrega em andamento", 32);
  // This tag is the panel's link to the activator, which gets the same kCargoTag as
  // objectTagToActivate below; no handle is passed.
  cargo.gameObject().setTag(kCargoTag);

  GameObject& pickupPoint = Pad(world, "PontoDeColeta", HudPlaces::Pickup(), {1, 0.8f, 0.1f, 1});
  auto& activities = world.CreateGameObject("Atividades").AddComponent<ProximityActivator>();
  activities.targetObject.reset(&pickupPoint);
  activities.activateButton.reset(&pickup);
  activities.playerTags = {Tags::kPlayer};
  activities.objectTagToActivate = kCargoTag;
  const auto dropOffs = HudPlaces::DropOffs();
  // One index ties pad, beacon and tag together, so gpsTags[i] names the beacon that stands on
  // finalizarObjects[i]. The names count from 0 but the city's anchors from 1: index 0 stands at
  // the anchor ending in 1.
  for (size_t i = 0; i < dropOffs.size(); ++i) {
    const Vec3 at = dropOffs[i];
    activities.finalizarObjects.emplace_back(&Pad(world, "PontoDeEntrega" + std::to_string(i), at, {0.2f, 0.9f, 1, 1}));
    Beacon(world, i, at);
    activities.gpsTags.push_back(std::string(kGpsTagPrefix) + std::to_string(i));
  }
  activities.saldoText.reset(&saldo);
  activities.wheelieText.reset(&wheelie);

  // ---- fuel and gas station
  GameObject& pump = BuildGasStation(world);
  engine::Slider& gauge = FuelGauge(h);
  // The litres and the price in the caption are plain text; the station is given no such amounts
  // here, so the caption does not follow a change to them.
  engine::Button& refuel =
      FrontDoorUi::MakeButton(world, "Abastecer", h.canvas, {{0.5f, 0}, {0, 450}, {460, 100}}, "Abastecer 10 L  R$100,00");
  engine::RectTransform& emergencyPanel = FrontDoorUi::Panel(world, "PainelEmergencia", h.canvas, {{0.5f, 0.5f}, {0, 40}, {700, 300}});
  FrontDoorUi::Label(world, "Texto", emergencyPanel.transform(), {{0.5f, 1}, {0, -70}, {660, 90}}, "Sem combustível!", 52);
  // Both buttons are children of the canvas and not of the panel, so hiding the panel alone would
  // leave them on screen. The station gets handles to each of them as well as to the panel.
  engine::Button& emergency = FrontDoorUi::MakeButton(world, "Emergencia", h.canvas, {{0.5f, 0.5f}, {-150, -30}, {300, 90}},
                                                      "Emergência");
  engine::Button& dismiss = FrontDoorUi::MakeButton(world, "FecharEmergencia", h.canvas, {{0.5f, 0.5f}, {170, -30}, {240, 90}},
                                                    "Fechar");
  auto& station = world.CreateGameObject("PostoDeGasolina").AddComponent<PostoDeGasolina>();
  station.playerTags = {Tags::kPlayer};
  station.cubo.reset(&pump);
  station.abastecerButton.reset(&refuel);
  station.emergenciaButton.reset(&emergency);
  station.desativarEmergenciaButton.reset(&dismiss);
  station.painelEmergencia.reset(&emergencyPanel.gameObject());
  station.combustivelSlider.reset(&gauge);
  // This handle needs the activator to exist already, so the deliveries have to be built before
  // the station is wired.
  station.proximityActivator.reset(&activities);

  // ---- wallet
  engine::RectTransform& walletPanel =
      FrontDoorUi::Panel(world, "PainelCarteira", h.canvas, {{1, 1}, {-190, -65}, {332, 84}}, kHudPanel);
  engine::Text& carteira = FrontDoorUi::Label(world, "Carteira", walletPanel.transform(), FrontDoorUi::Fill(), " R$ 0,00", 40);
  carteira.setColor(kMoneyColour);
  engine::Button& opener = SmallButton(world, "AbrirSaldo", h.canvas, {{1, 1}, {-270, -150}, {170, 64}}, "+ Saldo", 28);
  engine::Button& golden =
      SmallButton(world, "PinturaDourada", h.canvas, {{1, 1}, {-100, -150}, {150, 64}}, "R$ 500", 28);
  engine::RectTransform& addPanel = FrontDoorUi::Panel(world, "PainelAdicionarSaldo", h.canvas, {{0.5f, 0.5f}, {0, 40}, {700, 300}});
  FrontDoorUi::Label(world, "Texto", addPanel.transform(), {{0.5f, 1}, {0, -70}, {660, 90}}, "Ganhe R$ 200,00", 52);
  // As with the emergency panel, these buttons sit beside the panel on the canvas, and the wallet
  // takes a handle to each.
  engine::Button& add = FrontDoorUi::MakeButton(world, "AdicionarSaldo", h.canvas, {{0.5f, 0.5f}, {-150, -30}, {300, 90}},
                                                "Adicionar");
  engine::Button& close = FrontDoorUi::MakeButton(world, "FecharSaldo", h.canvas, {{0.5f, 0.5f}, {170, -30}, {240, 90}}, "Fechar");
  auto& wallet = world.CreateGameObject("Carteira").AddComponent<SpecialButtonManager>();
  wallet.carteiraText.reset(&carteira);
  wallet.adicionarSaldoButton.reset(&add);
  wallet.ativarSaldoButton.reset(&opener);
  wallet.desativarSaldoButton.reset(&close);
  wallet.painel.reset(&addPanel.gameObject());
  // The 500 is the amount paired with the golden button. The caption "R$ 500" is separate text, so
  // change both together.
  wallet.specialButtons = {{engine::Handle<GameObject>(&golden.gameObject()), 500}};
  // While the add-balance panel is open the bonus and deliveries wait.
  activities.disableWheelieButton.reset(&close);

  // ---- chat, minimap, destination marker, name plates
  ChatPanel::Build(world, h.canvas);
  GetOffButton::Build(world, h.canvas);
  BuildMinimap(h);
  engine::RectTransform& arrow = FrontDoorUi::Panel(world, "MarcadorDestino", h.canvas, {{0, 0}, {0, 0}, {100, 100}},
                                                    {0.2f, 0.9f, 1, 0.85f});
  FrontDoorUi::Label(world, "Texto", arrow.transform(), FrontDoorUi::Fill(), "GPS", 30).setColor({0.02f, 0.1f, 0.2f, 1});
  // The marker, its guide, the name plates and the other helpers share this object, so
  // deactivating it would stop them all.
  GameObject& systems = world.CreateGameObject("SistemasHud");
  auto& marker = systems.AddComponent<LocationMarker>();
  // This is the Image on the arrow panel itself. DeliveryGuide deactivates its object when there
  // is no destination, and the "GPS" label, being a child, disappears with it.
  marker.markerImage.reset(arrow.gameObject().GetComponent<engine::Image>());
  auto& guide = systems.AddComponent<DeliveryGuide>();
  guide.deliveries.reset(&activities);
  guide.marker.reset(&marker);
  systems.AddComponent<LocalPlayerTag>();
  systems.AddComponent<ShowNames>();
  systems.AddComponent<NamePlateLabels>();
}

}  // namespace Ridcore::RidingHud
