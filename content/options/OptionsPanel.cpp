/*
 * Lays out the options panel from the top down and ties its controls to handler components. Build
 * makes the handlers' object first, because the row functions add components to it or attach
 * listeners to its OptionsMenu, and hides the panel once the rows are in place. The volume,
 * distance and quality rows each keep a small show function that writes the caption, called once
 * while building and again after a change. AddToRidingScene and AddToMenu each make a canvas, call
 * Build with their own options and add the open button beside the panel, so it stays reachable
 * while the panel is hidden.
 */
#include "content/options/OptionsPanel.h"

#include <algorithm>
#include <cmath>

#include "content/scenes/FrontDoorUi.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Light.h"
#include "engine/text/CurrentCulture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/PrefKeys.h"
#include "game/shell/ADSMD.h"
#include "game/shell/FPSDisplay.h"
#include "game/shell/OpenLink.h"
#include "game/shell/OpenURLButton.h"
#include "game/shell/OptionsMenu.h"
#include "game/shell/PlayerSettings.h"
#include "game/shell/TrocarCena.h"

namespace Ridcore::OptionsPanel {

using engine::GameObject;
using engine::Transform;
using FrontDoorUi::Place;

namespace {

constexpr float kPanelWidth = 1200;
constexpr float kPanelHeight = 900;
constexpr float kRowHeight = 84;
// Captions are 360 wide, so they span -580..-220; the 700 wide control area spans -200..500. Both
// stay inside the panel's -600..600.
constexpr float kLabelX = -400;  // centre of the row captions, from the panel's centre
constexpr float kControlX = 150;  // centre of the row controls

// Any level other than 0 and 1 reads as the lowest quality, so an unexpected level still gets a
// caption.
const char* QualityName(int level) {
  switch (level) {
    case 0:
      return "Alta";
    case 1:
      return "Média";
    default:
      return "Baixa";
  }
}

// Offset down from the panel's top edge: row 0 is at -145, row 5 at -685. The step of 108 leaves
// 24 between rows of kRowHeight, and Build takes the same 108 off the panel when a row is left
// out.
float RowY(int row) { return -145 - static_cast<float>(row) * 108; }

engine::Text& Caption(engine::World& world, Transform& panel, int row, const std::string& name, const std::string& text) {
  engine::Text& label = FrontDoorUi::Label(world, name, panel, {{0.5f, 1}, {kLabelX, RowY(row)}, {360, kRowHeight}}, text, 36);
  label.setAlignment(engine::TextAnchor::MiddleLeft);
  return label;
}

engine::Button& RowButton(engine::World& world, Transform& panel, int row, int column, int columns,
                          const std::string& name, const std::string& caption) {
  // Divides the 700 wide control area evenly and centres a button in its column, 20 narrower than
  // the column for a gap. With 2 columns, width is 350 and the centres are -25 and 325. columns
  // must be above zero.
  const float width = 700 / static_cast<float>(columns);
  const float x = kControlX - 350 + width * (static_cast<float>(column) + 0.5f);
  return FrontDoorUi::MakeButton(world, name, panel, {{0.5f, 1}, {x, RowY(row)}, {width - 20, kRowHeight}}, caption);
}

// Takes the first directional light found; with none, the menu's light is reset to null.
engine::Light* Sun(engine::World& world) {
  for (engine::Light* light : engine::Light::allLights(world)) {
    if (light->type == engine::LightType::Directional) return light;
  }
  return nullptr;
}

void VolumeRow(engine::World& world, Transform& panel, OptionsMenu& menu) {
  engine::Text& caption = Caption(world, panel, 0, "TextoVolume", "");
  engine::Slider& slider = FrontDoorUi::MakeSlider(world, "Volume", panel, {{0.5f, 1}, {kControlX, RowY(0)}, {700, 56}},
                                                   kMinVolume, kMaxVolume);
  // The captures refer to the world and the label themselves, not to this function's locals, so
  // the copy kept by the listener works after the row is built, as long as the label exists.
  auto show = [&world, &caption](float dB) {
    caption.setText("Volume: " + engine::CurrentCulture(world).formatFixed(dB, 0) + " dB");
  };
  // With nothing stored the volume starts at 0 dB. A stored value outside the range moves to the
  // nearer end, so slider and caption agree.
  const float stored = std::clamp(engine::Prefs(world).GetFloat(OptionsMenu::kVolumeKey, kMaxVolume), kMinVolume, kMaxVolume);
  slider.SetValueWithoutNotify(stored);
  show(stored);
  // The left end silences: below kMinVolume + 1 dB the mixer gets its silent level.
  slider.onValueChanged().AddListener(menu, [&menu, show](float dB) {
    // The switch to silence is at -39.5 dB inclusive: -39.5 sends the silent level, -39.4 goes
    // through unchanged. The caption keeps the slider's own value, so the far left reads -40 dB.
    menu.SetVolume(dB <= kMinVolume + 0.5f ? engine::AudioMixerGroup::kSilentDecibels : dB);
    show(dB);
  });
}

void DistanceRow(engine::World& world, Transform& panel, GameObject& handlers) {
  engine::Text& caption = Caption(world, panel, 1, "TextoDistancia", "");
  engine::Slider& slider = FrontDoorUi::MakeSlider(world, "Distancia", panel,
                                                   {{0.5f, 1}, {kControlX, RowY(1)}, {700, 56}}, kMinDistance, kMaxDistance);
  auto& settings = handlers.AddComponent<PlayerSettings>();
  settings.renderDistanceSlider.reset(&slider);
  // The same limits as the slider's, so the handler and the control work over one range.
  settings.minRenderDistance = kMinDistance;
  settings.maxRenderDistance = kMaxDistance;
  auto show = [&world, &caption](float metres) {
    caption.setText("Distância: " + engine::CurrentCulture(world).formatFixed(metres, 0) + " m");
  };
  // Fills the caption before any slider change. A missing preference shows 1000 m, and a stored 50
  // shows 100 m.
  show(std::clamp(engine::Prefs(world).GetFloat(PrefKeys::kRenderDistance, kMaxDistance), kMinDistance, kMaxDistance));
  slider.onValueChanged().AddListener(settings, [&settings, show](float metres) {
    settings.OnRenderDistanceChanged(metres);
    show(metres);
  });
}

void QualityRow(engine::World& world, Transform& panel, OptionsMenu& menu) {
  engine::Text& caption = Caption(world, panel, 2, "TextoQualidade", "");
  // Reads the level in force from the application, not from the button pressed, so the caption
  // follows whatever the handler really set.
  auto show = [&world, &caption] {
    caption.setText(std::string("Qualidade: ") + QualityName(world.application().qualityLevel()));
  };
  show();
  // Object names, in level order and without accents; the visible captions come from QualityName.
  const char* names[] = {"Alta", "Media", "Baixa"};
  for (int level = 0; level < 3; ++level) {
    engine::Button& button = RowButton(world, panel, 2, level, 3, names[level], QualityName(level));
    // level is captured by value, since each button must keep its own number after the loop has
    // moved on.
    button.onClick().AddListener(menu, [&menu, level, show] {
      if (level == 0) menu.high();
      if (level == 1) menu.Med();
      if (level == 2) menu.low();
      show();
    });
  }
}

// The scheme control takes the left half of the row and the shadows toggle the right half. The two
// menu buttons span -190..140, exactly the space of the riding toggle, so the shadows toggle stays
// in place in both forms.
void SchemeAndShadowsRow(engine::World& world, Transform& panel, GameObject& handlers, OptionsMenu& menu,
                         const Options& options) {
  engine::PlayerPrefs& prefs = engine::Prefs(world);
  engine::Text& caption = Caption(world, panel, 3, "TextoControles", "Controles e sombras");
  if (options.menuSchemeButtons) {
    // Rereads the stored preference, so it has to run after choice.joyti or choice.setas. A
    // missing value counts as joystick; any value but 1 reads as Setas.
    auto show = [&world, &caption] {
      const bool joystick = engine::Prefs(world).GetInt(PrefKeys::kJoystickMode, 1) == 1;
      caption.setText(joystick ? "Controles: Joystick" : "Controles: Setas");
    };
    show();
    auto& choice = handlers.AddComponent<ADSMD>();
    engine::Button& joystick = RowButton(world, panel, 3, 0, 4, "Joystick", "Joystick");
    engine::Button& arrows = RowButton(world, panel, 3, 1, 4, "Setas", "Setas");
    joystick.onClick().AddListener(choice, [&choice, show] {
      choice.joyti();
      show();
    });
    arrows.onClick().AddListener(choice, [&choice, show] {
      choice.setas();
      show();
    });
  } else {
    engine::Toggle& scheme = FrontDoorUi::MakeToggle(
        world, "Joystick", panel, {{0.5f, 1}, {kControlX - 175, RowY(3)}, {330, kRowHeight}}, "Joystick");
    // Shows the stored scheme without reporting it as a user's change, so building the panel does
    // not call SetMode.
    scheme.SetIsOnWithoutNotify(prefs.GetInt(PrefKeys::kJoystickMode, 1) == 1);
    scheme.onValueChanged().AddListener(menu, [&menu](bool on) { menu.SetMode(on); });
  }
  engine::Toggle& shadows = FrontDoorUi::MakeToggle(
      world, "Sombras", panel, {{0.5f, 1}, {kControlX + 175, RowY(3)}, {330, kRowHeight}}, "Sombras");
  shadows.SetIsOnWithoutNotify(prefs.GetInt(OptionsMenu::kShadowsKey, 1) == 1);
  shadows.onValueChanged().AddListener(menu, [&menu](bool on) { menu.SetShadows(on); });
}

void RespawnRow(engine::World& world, Transform& panel, OptionsMenu& menu, int points) {
  Caption(world, panel, 4, "TextoPontos", "Voltar ao ponto");
  // One row holds at most four buttons, so further spawn points get none.
  const int shown = std::min(points, 4);
  for (int i = 0; i < shown; ++i) {
    // Sizing for at least three columns keeps one or two buttons from stretching across the row.
    // Names and captions count from 1 while Respawn counts from 0: "Ponto1" calls Respawn(0).
    engine::Button& button =
        RowButton(world, panel, 4, i, std::max(shown, 3), "Ponto" + std::to_string(i + 1), std::to_string(i + 1));
    button.onClick().AddListener(menu, [&menu, i] { menu.Respawn(i); });
  }
}

void LinksRow(engine::World& world, Transform& panel, GameObject& handlers, int row) {
  Caption(world, panel, row, "TextoLinks", "Links");
  auto& opener = handlers.AddComponent<OpenLink>();
  engine::Button& site = RowButton(world, panel, row, 0, 2, "Site", "Site do jogo");
  site.onClick().AddListener(opener, [&opener] { opener.OpenURL(kSiteUrl); });
  engine::Button& rating = RowButton(world, panel, row, 1, 2, kRatingButton, "Avalie o jogo");
  // Sits on the rating button's own object, unlike OpenLink on the shared handlers, and gets its
  // button and address as fields instead of through a listener here.
  auto& once = rating.gameObject().AddComponent<OpenURLButton>();
  once.button.reset(&rating);
  once.url = kRatingUrl;
}

}  // namespace

GameObject& Build(engine::World& world, Transform& canvas, const Options& options) {
  GameObject& handlers = world.CreateGameObject(kHandlers);
  auto& menu = handlers.AddComponent<OptionsMenu>();
  menu.light.reset(Sun(world));

  // Without the respawn row the panel is 792 high and the links move up to row 4, which keeps the
  // gap above the close button the same.
  const float height = options.respawnPoints > 0 ? kPanelHeight : kPanelHeight - 108;
  engine::RectTransform& rect = FrontDoorUi::Panel(world, kPanel, canvas, {{0.5f, 0.5f}, {0, -60}, {kPanelWidth, height}});
  Transform& panel = rect.transform();
  FrontDoorUi::Label(world, "Titulo", panel, {{0.5f, 1}, {0, -60}, {600, 80}}, "Opções", 52);
  VolumeRow(world, panel, menu);
  DistanceRow(world, panel, handlers);
  QualityRow(world, panel, menu);
  SchemeAndShadowsRow(world, panel, handlers, menu, options);
  if (options.respawnPoints > 0) RespawnRow(world, panel, menu, options.respawnPoints);
  LinksRow(world, panel, handlers, options.respawnPoints > 0 ? 5 : 4);
  GameObject& panelObject = rect.gameObject();
  engine::Button& close = FrontDoorUi::MakeButton(world, "Fechar", panel, {{0.5f, 0}, {0, 70}, {400, 90}}, "Fechar");
  close.onClick().AddListener(menu, [&panelObject] { panelObject.SetActive(false); });
  panelObject.SetActive(false);
  return panelObject;
}

// The press flips the panel's own active flag, so the same button also hides an open panel.
void OpensPanel(engine::Button& button, GameObject& panel) {
  button.onClick().AddListener(button, [&panel] { panel.SetActive(!panel.activeSelf()); });
}

void AddFpsWindow(engine::World& world, const engine::Rect& rect) {
  world.CreateGameObject("JanelaFPS").AddComponent<FPSDisplay>().startRect = rect;
}

void AddToRidingScene(engine::World& world, size_t spawnPoints) {
  Transform& canvas = FrontDoorUi::MakeCanvas(world, "CanvasOpcoes", 20).transform();
  // With no spawn points the respawn row is left out.
  GameObject& panel = Build(world, canvas, {static_cast<int>(spawnPoints), false});
  engine::Button& open = FrontDoorUi::MakeButton(world, "AbrirOpcoes", canvas, {{0, 1}, {500, -65}, {240, 84}}, "Opções");
  OpensPanel(open, panel);
  AddFpsWindow(world, {10, 400, 220, 90});
}

void AddToMenu(engine::World& world) {
  Transform& canvas = FrontDoorUi::MakeCanvas(world, "CanvasOpcoes", 20).transform();
  // No respawn row, and the scheme is chosen with two buttons handled by ADSMD.
  GameObject& panel = Build(world, canvas, {0, true});
  engine::Button& open = FrontDoorUi::MakeButton(world, "AbrirOpcoes", canvas, {{0, 1}, {120, -180}, {200, 90}}, "Opções");
  OpensPanel(open, panel);
  // The practice yard, loaded by name.
  auto& practice = world.CreateGameObject("TrocarCena").AddComponent<TrocarCena>();
  engine::Button& yard = FrontDoorUi::MakeButton(world, "Treino", canvas, {{0, 1}, {120, -290}, {200, 90}}, "Treino");
  yard.onClick().AddListener(practice, [&practice] { practice.SwitchScene(); });
}

}  // namespace Ridcore::OptionsPanel
