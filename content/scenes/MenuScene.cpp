/*
 * Builds the menu scene: a showroom with the bikes, and one canvas with the garage, the online
 * rooms, the menu panel and the notices. Build creates the game components first and passes them
 * to a helper for each screen, which wires data both ways: buttons call the component's methods,
 * and the component gets references to the labels and panels it controls. Later children of the
 * canvas are drawn over earlier ones, so the order of the helper calls is also the stacking order.
 * RegisterTemplates stands apart and must run before a lobby row is created by its template name.
 */
#include "content/ads/AdsContent.h"
#include "content/scenes/MenuScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/garage/OutfitStudio.h"
#include "content/garage/PartVariants.h"
#include "content/look/GarageBadge.h"
#include "content/look/Showroom.h"
#include "content/moto/MotoTemplates.h"
#include "content/options/OptionsPanel.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/common/Tags.h"
#include "game/garage/Link.h"
#include "game/garage/MotosSelecionar.h"
#include "game/garage/NameSelect.h"
#include "game/session/Initialize.h"
#include "game/session/MultiplayerManager.h"
#include "game/session/ServerPanelManager.h"
#include "game/shell/Atualizar.h"
#include "game/shell/FecharJogo.h"
#include "game/shell/Internet.h"
#include "game/shell/UIManager.h"

namespace Ridcore::MenuScene {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;
using FrontDoorUi::Place;
namespace math = engine::math;

namespace {

// In canvas units, like the other sizes here. The indicator and the labels inside a row are placed
// to fit within it.
constexpr float kRowHeight = 90;

// The sprite's rectangle covers the whole 4 x 4 texture, so it can be stretched to any size and
// stay one flat colour. The sprite shares ownership of the texture, which therefore lives as long
// as the sprite does.
engine::SpriteRef SolidSprite(const std::string& name, const Vec4& colour) {
  auto texture = std::make_shared<engine::Texture>(4, 4, name);
  texture->Fill(colour);
  return std::make_shared<const engine::Sprite>(engine::Sprite{name, texture, {0, 0, 4, 4}});
}

// The owner is the component the listener is registered for. The actions in this scene capture
// references, so what they capture must still exist when the button is pressed.
void OnClick(engine::Button& button, engine::Component& owner, std::function<void()> action) {
  button.onClick().AddListener(owner, std::move(action));
}

// The garage screen: carousel controls, the locked-bike panel and the name form.
void BuildGarage(engine::World& world, Transform& canvas, MotosSelecionar& carousel, NameSelect& nameForm,
                 UIManager& shell, GameObject& online) {
  // A group has no graphic, so presses between the controls are not caught by the garage screen
  // itself.
  Transform& g = FrontDoorUi::Group(world, "Garagem", canvas, FrontDoorUi::Fill()).transform();

  engine::Button& previous = FrontDoorUi::MakeButton(world, "Anterior", g, {{0, 0.5f}, {140, 0}, {180, 180}}, "<");
  engine::Button& next = FrontDoorUi::MakeButton(world, "Proximo", g, {{1, 0.5f}, {-140, 0}, {180, 180}}, ">");
  engine::Button& select =
      FrontDoorUi::MakeButton(world, "Selecionar", g, {{0.5f, 0}, {-230, 90}, {360, 110}}, "Selecionar");
  engine::Button& play = FrontDoorUi::MakeButton(world, "Jogar", g, {{0.5f, 0}, {230, 90}, {360, 110}}, "Jogar");
  engine::Button& goOnline = FrontDoorUi::MakeButton(world, "Online", g, {{1, 0}, {-210, 90}, {340, 110}}, "Online");
  engine::Button& options = FrontDoorUi::MakeButton(world, "Opcoes", g, {{0, 1}, {120, -70}, {200, 90}}, "Menu");
  // The arrows pass a step, not a position: -1 for the previous bike and 1 for the next. What
  // happens at the ends of the list is up to the carousel.
  OnClick(previous, carousel, [&carousel] { carousel.MoveIndex(-1); });
  OnClick(next, carousel, [&carousel] { carousel.MoveIndex(1); });
  OnClick(select, carousel, [&carousel] { carousel.MotoSelect(); });
  OnClick(play, carousel, [&carousel] { carousel.PlayGame(); });
  // The online screen is still empty at this point. Capturing a reference is enough, because it is
  // filled before anyone can click.
  OnClick(goOnline, shell, [&online] { online.SetActive(true); });
  OnClick(options, shell, [&shell] { shell.ShowMenu(); });

  engine::RectTransform& locked = FrontDoorUi::Panel(world, "Bloqueado", g, {{0.5f, 0}, {0, 300}, {900, 190}});
  FrontDoorUi::Label(world, "Texto", locked.transform(), {{0.5f, 1}, {0, -45}, {860, 60}},
                     "Moto bloqueada: visite o link para liberar.", 34);
  engine::Button& unlock =
      FrontDoorUi::MakeButton(world, "Desbloquear", locked.transform(), {{0.5f, 0}, {0, 60}, {420, 90}}, "Desbloquear");
  // Sits on the unlock button's own object and gets its address before the click is bound, so the
  // click only has to call it.
  auto& link = unlock.gameObject().AddComponent<Link>();
  link.LinkToOpen = kUnlockUrl;
  OnClick(unlock, link, [&link] { link.UnlockMoto(); });

  // Which bike is on show, and whether it is the one chosen to ride.
  auto& badge = g.gameObject().AddComponent<GarageBadge>();
  badge.carousel = carousel;
  // Starts with no text; the badge holds the label and the green marker, and the carousel it takes
  // its state from.
  badge.label = FrontDoorUi::Label(world, "MotoMostrada", g, {{1, 1}, {-230, -70}, {380, 80}}, "", 40);
  engine::RectTransform& chosen =
      FrontDoorUi::Panel(world, "Selecionada", g, {{1, 1}, {-230, -150}, {300, 64}}, {0.13f, 0.6f, 0.25f, 0.95f});
  FrontDoorUi::Label(world, "Texto", chosen.transform(), FrontDoorUi::Fill(), "Selecionada", 34);
  badge.badge = chosen.gameObject();

  // This panel is entry 0 of the list, the number Build stores as PanelSelected in each bike.
  // Adding panels in front of it would shift that number.
  carousel.SubscribePanels = {locked.gameObject()};
  carousel.SelectBtn = select.gameObject();

  engine::InputField& name = FrontDoorUi::MakeInputField(world, "Nome", g, {{0, 1}, {520, -70}, {500, 90}});
  engine::Button& save = FrontDoorUi::MakeButton(world, "SalvarNome", g, {{0, 1}, {900, -70}, {220, 90}}, "Salvar");
  engine::Text& nameWarning = FrontDoorUi::Label(world, "AvisoNome", g, {{0, 1}, {620, -150}, {900, 50}},
                                                 "O nome deve ter de 2 a 32 caracteres.", 30);
  // The form gets the object and not the text, so it can show and hide the warning but the wording
  // stays here.
  nameWarning.gameObject().SetActive(false);
  nameForm.name = name;
  nameForm.warning = nameWarning.gameObject();
  OnClick(save, nameForm, [&nameForm] { nameForm.SaveName(); });
}

void BuildOnline(engine::World& world, GameObject& screen, MultiplayerManager& browser) {
  Transform& o = screen.transform();
  FrontDoorUi::Label(world, "Titulo", o, {{0.5f, 1}, {0, -70}, {900, 90}}, "Salas online", 56);
  engine::Button& back = FrontDoorUi::MakeButton(world, "Voltar", o, {{0, 1}, {120, -70}, {200, 90}}, "Voltar");
  // The screen is a plain object and a listener needs a component as owner, so the browser stands
  // in for it. Closing only hides the screen; its rows and the typed name stay.
  OnClick(back, browser, [&screen] { screen.SetActive(false); });

  engine::Button& refresh =
      FrontDoorUi::MakeButton(world, "Recarregar", o, {{0.5f, 0.5f}, {-390, 400}, {440, 90}}, "Atualizar lista");
  OnClick(refresh, browser, [&browser] { browser.Refresh(); });

  engine::RectTransform& view =
      FrontDoorUi::Panel(world, "Salas", o, {{0.5f, 0.5f}, {-390, -40}, {820, 700}}, {0, 0, 0, 0.35f});
  auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform& content = engine::RectTransform::Create(world, "Content", &view.transform());
  // Anchored along the top edge with the pivot there too, so the list takes the view's width and
  // grows downward from the top as rows are added. With a middle pivot it would grow both ways and
  // push the first rows out of sight.
  content.setAnchors({0, 1}, {1, 1});
  content.setPivot({0.5f, 1});
  content.setSizeDelta({0, 0});
  content.setAnchoredPosition({0, 0});
  auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.setSpacing(10);
  layout.setPadding({10, 10, 10, 10});
  scroll.setContent(&content);
  // Only the vertical position matters to the browser, which gets it on each scroll change and
  // decides there whether to go on with the list.
  scroll.onValueChanged().AddListener(browser, [&browser](engine::Vec2 position) { browser.Continue(position.y); });

  engine::InputField& lobbyName = FrontDoorUi::MakeInputField(world, "NomeSala", o, {{0.5f, 0.5f}, {450, 250}, {560, 90}});
  engine::Button& fewer = FrontDoorUi::MakeButton(world, "Menos", o, {{0.5f, 0.5f}, {290, 100}, {100, 90}}, "-");
  engine::Text& players = FrontDoorUi::Label(world, "Jogadores", o, {{0.5f, 0.5f}, {450, 100}, {200, 90}},
                                             std::to_string(kDefaultPlayers), 44);
  engine::Button& more = FrontDoorUi::MakeButton(world, "Mais", o, {{0.5f, 0.5f}, {610, 100}, {100, 90}}, "+");
  // The label's text is the only place the number is kept: each press reads it, adds the step and
  // writes it back. Text that can't be parsed counts as the default, and the clamp makes a press
  // at either limit leave the number as it is.
  auto step = [&players](int delta) {
    const int current = MultiplayerManager::ParsePlayerAmount(players.text()).value_or(kDefaultPlayers);
    players.setText(std::to_string(std::clamp(current + delta, kMinPlayers, kMaxPlayers)));
  };
  // The step function is copied into each listener because the local one is gone when this helper
  // returns. The label it refers to belongs to the screen and stays.
  OnClick(fewer, players, [step] { step(-1); });
  OnClick(more, players, [step] { step(1); });
  engine::Button& host = FrontDoorUi::MakeButton(world, "Hospedar", o, {{0.5f, 0.5f}, {450, -50}, {560, 110}}, "Criar sala");
  OnClick(host, browser, [&browser] { browser.Host(); });
  engine::Text& warning = FrontDoorUi::Label(world, "AvisoSala", o, {{0.5f, 0.5f}, {450, -175}, {640, 90}},
                                             "Use de 2 a 12 letras ou números no nome da sala.", 28);
  warning.gameObject().SetActive(false);

  browser.ContentParent = content.gameObject();
  browser.ServerPanelPrefab = kRowTemplate;
  // The browser reads the field's inner text, not the field itself. MakeInputField creates exactly
  // one label, so this search finds that one.
  browser.ServerName = lobbyName.GetComponentInChildren<engine::Text>();
  browser.PlayerAmount = players;
  browser.warning = warning.gameObject();
}

void BuildMenuPanel(engine::World& world, Transform& canvas, UIManager& shell, FecharJogo& quit,
                    const AdsContent::MenuAds& menuAds) {
  engine::RectTransform& panel = FrontDoorUi::Panel(world, "PainelMenu", canvas, {{0.5f, 0.5f}, {0, 0}, {700, 780}});
  Transform& p = panel.transform();
  engine::Button& ads =
      FrontDoorUi::MakeButton(world, "Anuncios", p, {{0.5f, 1}, {0, -110}, {560, 100}}, "Configurar anúncios");
  engine::Button& leave = FrontDoorUi::MakeButton(world, "Sair", p, {{0.5f, 1}, {0, -240}, {560, 100}}, "Sair do jogo");
  engine::Button& close = FrontDoorUi::MakeButton(world, "Fechar", p, {{0.5f, 1}, {0, -370}, {560, 100}}, "Fechar");
  OnClick(ads, shell, [&shell] { shell.OnUserClickAdsSettings(); });
  OnClick(leave, quit, [&quit] { quit.SairDoJogo(); });
  OnClick(close, shell, [&shell] { shell.HideMenu(); });
  // The three buttons above are centred 110, 240 and 370 below the top, 130 apart, so 500 is the
  // next place in the column. Adding a button here means moving this start down by another 130.
  AdsContent::AddMenuPanelButtons(world, p, 500, menuAds);
  // The shell's ShowMenu and HideMenu buttons are already bound, so this must be set before the
  // player can press them.
  shell.panelMenu = panel.gameObject();
}

void BuildNotices(engine::World& world, Transform& canvas, Atualizar& notice, Internet& internet) {
  engine::RectTransform& update = FrontDoorUi::Panel(world, "Atualizacao", canvas, {{0.5f, 0.5f}, {0, 0}, {900, 400}});
  FrontDoorUi::Label(world, "Texto", update.transform(), {{0.5f, 1}, {0, -120}, {840, 140}},
                     "Uma nova versão do jogo está disponível.", 38);
  engine::Button& ok = FrontDoorUi::MakeButton(world, "Ok", update.transform(), {{0.5f, 0}, {0, 80}, {300, 100}}, "Ok");
  GameObject& updateObject = update.gameObject();
  // Ok only hides the notice. The reference is to the object itself, which outlives this helper,
  // unlike the local variable that names it.
  OnClick(ok, notice, [&updateObject] { updateObject.SetActive(false); });
  updateObject.SetActive(false);
  notice.atualizarPanel = updateObject;

  // A banner, so the garage and offline play stay usable without a network.
  engine::RectTransform& offline =
      FrontDoorUi::Panel(world, "SemConexao", canvas, {{0.5f, 1}, {0, -45}, {1600, 90}}, {0.6f, 0.1f, 0.1f, 0.95f});
  FrontDoorUi::Label(world, "Texto", offline.transform(), {{0.5f, 0.5f}, {-200, 0}, {1000, 80}},
                     "Sem conexão com a internet.", 36);
  engine::Button& retry =
      FrontDoorUi::MakeButton(world, "Tentar", offline.transform(), {{1, 0.5f}, {-200, 0}, {340, 76}}, "Tentar de novo");
  // The retry is bound to the same component that holds the banner, so the check and the display
  // stay in one place.
  OnClick(retry, internet, [&internet] { internet.MudaCena(); });
  // Both notices start hidden, so neither shows until its component turns it on.
  offline.gameObject().SetActive(false);
  internet.Continuar = offline.gameObject();
}

}  // namespace

void RegisterTemplates(engine::World& world) {
  // The three sprites are made once, here, and the builder below holds them by value. All rows
  // then share them, and they stay alive after this function returns, which references to these
  // locals would not.
  const engine::SpriteRef empty = SolidSprite(kIndicatorEmpty, {0.2f, 0.8f, 0.3f, 1});
  const engine::SpriteRef half = SolidSprite(kIndicatorHalf, {0.95f, 0.8f, 0.2f, 1});
  const engine::SpriteRef full = SolidSprite(kIndicatorFull, {0.9f, 0.25f, 0.2f, 1});
  world.templates().add(kRowTemplate, [empty, half, full](engine::World& w) -> GameObject& {
    // Created without a parent; the row gets its place in the list from whoever instantiates it.
    engine::RectTransform& row = engine::RectTransform::Create(w, kRowTemplate);
    row.setSizeDelta({800, kRowHeight});
    row.gameObject().AddComponent<engine::Image>().setColor({0.15f, 0.17f, 0.22f, 1});
    Transform& r = row.transform();
    engine::Text& name = FrontDoorUi::Label(w, "Nome", r, {{0, 0.5f}, {250, 0}, {460, 80}}, "", 36);
    name.setAlignment(engine::TextAnchor::MiddleLeft);
    engine::Text& count = FrontDoorUi::Label(w, "Jogadores", r, {{1, 0.5f}, {-220, 0}, {200, 80}}, "", 36);
    engine::RectTransform& indicator = FrontDoorUi::Group(w, "Indicador", r, {{1, 0.5f}, {-60, 0}, {50, 50}});
    auto& image = indicator.gameObject().AddComponent<engine::Image>();
    // Together with the labels, which Label already makes transparent to presses, this leaves the
    // row's own image as the only thing to hit, so a press anywhere on the row joins.
    image.setRaycastTarget(false);

    auto& panel = row.gameObject().AddComponent<ServerPanelManager>();
    panel.ServerName = name.gameObject();
    panel.PlayerCount = count.gameObject();
    panel.Indicator = image;
    // Each entry is a lower limit, an upper limit and a sprite. The bands cover 0 to 1 without
    // gaps: 0.6 gets the half sprite, 0.9 the full one. They share the edges 0.5 and 0.75, so the
    // order of the entries may decide there.
    panel.Indicators = {{0, 0.5f, empty}, {0.5f, 0.75f, half}, {0.75f, 1, full}};
    auto& join = row.gameObject().AddComponent<engine::Button>();
    join.onClick().AddListener(panel, [&panel] { panel.Join(); });
    return row.gameObject();
  });
}

void Build(engine::World& world) {
  world.system<engine::EventSystem>();

  GameObject& camera = world.CreateGameObject("Main Camera");
  camera.setTag(Tags::kMainCamera);
  // Looking along (-3.2, -1, -3.2) from this spot passes through (0, 0.6, 0), so the camera faces
  // a point just above the middle of the showroom. Moving the camera means changing the direction
  // as well.
  camera.transform().SetPositionAndRotation({3.2f, 1.6f, 3.2f}, math::LookRotation(Vec3{-3.2f, -1.0f, -3.2f}));
  camera.AddComponent<engine::Camera>();
  Showroom::Build(world);

  // Components first, so the screens below can bind their controls to them.
  auto& shell = world.CreateGameObject("Shell").AddComponent<UIManager>();
  auto& notice = shell.gameObject().AddComponent<Atualizar>();
  auto& internet = shell.gameObject().AddComponent<Internet>();
  auto& quit = shell.gameObject().AddComponent<FecharJogo>();
  world.CreateGameObject("Servicos").AddComponent<Initialize>();
  auto& browser = world.CreateGameObject("Multiplayer").AddComponent<MultiplayerManager>();
  auto& carousel = world.CreateGameObject("Carrossel").AddComponent<MotosSelecionar>();
  auto& nameForm = world.CreateGameObject("FormularioNome").AddComponent<NameSelect>();
  // Kept because BuildMenuPanel needs it for the ad buttons further down.
  const AdsContent::MenuAds ads = AdsContent::AddToMenu(world);

  for (int i = 0; i < kBikeCount; ++i) {
    // A fresh value each time round, filled in completely before it is copied into the carousel;
    // changes to it after push_back would be lost.
    Bike bike;
    bike.bikeObj = Showroom::BikeOnShow(world, i);
    PartVariants::FitShowpiece(world, *bike.bikeObj, i);
    // Only the second bike, index 1, is marked as needing to be unlocked.
    bike.needToUnlock = i == 1;
    bike.PanelSelected = 0;
    // No bike is left showing here, so the carousel can turn on just the one it picks.
    bike.bikeObj->SetActive(false);
    carousel.bikes.push_back(bike);
  }

  Transform& canvas = FrontDoorUi::MakeCanvas(world, "Canvas").transform();
  // Made before the garage, whose Online button needs it, and so it starts out beneath the garage.
  // The sibling index set below brings it to the front again.
  GameObject& online = engine::RectTransform::Create(world, "Online", &canvas).gameObject();
  BuildGarage(world, canvas, carousel, nameForm, shell, online);
  OutfitStudio::AddToMenu(world, canvas);
  // The online screen covers the garage while it is open.
  online.transform().SetSiblingIndex(canvas.childCount() - 1);
  {
    auto& rect = *online.GetComponent<engine::RectTransform>();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    rect.setAnchoredPosition({0, 0});
    // Nearly opaque, and it catches presses, so the garage buttons underneath can't be hit while
    // the rooms are open.
    online.AddComponent<engine::Image>().setColor({0.06f, 0.07f, 0.1f, 0.97f});
  }
  BuildOnline(world, online, browser);
  online.SetActive(false);
  // Added after the online screen was moved to the front, so the menu panel and the notices lie
  // above it and can be used while it is open.
  BuildMenuPanel(world, canvas, shell, quit, ads);
  BuildNotices(world, canvas, notice, internet);
  OptionsPanel::AddToMenu(world);
}

}  // namespace Ridcore::MenuScene
