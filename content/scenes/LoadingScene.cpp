/*
 * Builds the first screen and the consent popup over it, then hands the popup and its three
 * buttons to one Loading component. The popup starts hidden, and nothing here shows it: Loading
 * holds the reference for that and receives the answers. The component is made after the
 * interface, since it is bound to objects that must already exist.
 */
#include "content/scenes/LoadingScene.h"

#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/shell/FecharJogo.h"
#include "game/shell/Loading.h"

namespace Ridcore::LoadingScene {

using FrontDoorUi::Place;

void Build(engine::World& world) {
  world.system<engine::EventSystem>();

  engine::GameObject& camera = world.CreateGameObject("Main Camera");
  camera.setTag(Tags::kMainCamera);
  camera.AddComponent<engine::Camera>();

  engine::Transform& canvas = FrontDoorUi::MakeCanvas(world, "Canvas").transform();
  // First child of the canvas, filling it, so the popup added later is drawn on top.
  engine::Transform& screen = FrontDoorUi::Panel(world, "Fundo", canvas, FrontDoorUi::Fill(), {0.05f, 0.05f, 0.07f, 1})
                                  .transform();
  FrontDoorUi::Label(world, "Titulo", screen, {{0.5f, 0.5f}, {0, 120}, {1200, 160}}, "RIDCORE", 120);
  FrontDoorUi::Label(world, "Carregando", screen, {{0.5f, 0.5f}, {0, -80}, {800, 60}}, "Carregando...", 40);

  engine::RectTransform& popup = FrontDoorUi::Panel(world, "GDPR_Popup", canvas, {{0.5f, 0.5f}, {0, 0}, {1100, 560}},
                                                 {0.11f, 0.12f, 0.16f, 1});  // opaque over the loading screen
  engine::Transform& p = popup.transform();
  FrontDoorUi::Label(world, "Pergunta", p, {{0.5f, 1}, {0, -150}, {1000, 200}},
                     "Podemos usar seus dados para mostrar anúncios personalizados?", 38);
  // The two answers mirror each other about the middle: centres at -230 and 230 with a width of
  // 380 leave 80 between them.
  engine::Button& accept = FrontDoorUi::MakeButton(world, "Aceitar", p, {{0.5f, 0}, {-230, 170}, {380, 110}}, "Aceitar");
  engine::Button& cancel = FrontDoorUi::MakeButton(world, "Cancelar", p, {{0.5f, 0}, {230, 170}, {380, 110}}, "Não, obrigado");
  engine::Button& policy =
      FrontDoorUi::MakeButton(world, "Politica", p, {{0.5f, 0}, {0, 50}, {600, 70}}, "Política de privacidade");
  // Hidden only after its contents are built; the children go with it.
  popup.gameObject().SetActive(false);

  engine::GameObject& holder = world.CreateGameObject("Loading");
  auto& loading = holder.AddComponent<Loading>();
  // Set together with the address before any click can arrive, since the handlers below run on
  // this component.
  loading.GDPR_Popup = popup.gameObject();
  loading.privacyPolicyUrl = kPrivacyPolicyUrl;
  accept.onClick().AddListener(loading, [&loading] { loading.OnUserClickAccept(); });
  cancel.onClick().AddListener(loading, [&loading] { loading.OnUserClickCancel(); });
  policy.onClick().AddListener(loading, [&loading] { loading.OnUserClickPrivacyPolicy(); });

  // On an object of its own, so the back key doesn't depend on the popup or the canvas being
  // active.
  world.CreateGameObject("FecharJogo").AddComponent<FecharJogo>();
}

}  // namespace Ridcore::LoadingScene
