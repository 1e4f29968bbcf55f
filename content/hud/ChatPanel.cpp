/*
 * Builds the chat as one panel and returns the Console added to it. No rows are made here: a
 * template is registered under kLine, and the Console gets that key as its TextBoxPrefab. The
 * scroll content is the parent for the rows, and ChatFollowNewest on the view watches its child
 * count.
 */
#include "content/hud/ChatPanel.h"

#include "content/hud/ChatFollowNewest.h"
#include "content/hud/InnerLabel.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/session/Console.h"
#include "game/session/TextBox.h"

namespace Ridcore::ChatPanel {

using engine::GameObject;
using engine::Transform;

namespace {
// Same values as kHudPanel in RidingHud.cpp, which is local to that file; change both to keep the
// panels alike.
const engine::Vec4 kPanel{0.05f, 0.06f, 0.09f, 0.72f};
}  // namespace

Console& Build(engine::World& world, Transform& canvas) {
  // The lambda captures nothing, so it can still run after Build has returned.
  world.templates().add(kLine, [](engine::World& w) -> GameObject& {
    engine::RectTransform& row = engine::RectTransform::Create(w, kLine);
    row.setSizeDelta({540, 30});
    auto& label = row.gameObject().AddComponent<engine::Text>();
    label.setFontSize(22);
    label.setColor({1, 1, 1, 1});
    label.setAlignment(engine::TextAnchor::MiddleLeft);
    // Rows take no raycasts, so a pointer over the text reaches what lies behind it.
    label.setRaycastTarget(false);
    row.gameObject().AddComponent<TextBox>();
    return row.gameObject();
  });

  engine::RectTransform& panel = FrontDoorUi::Panel(world, "Chat", canvas, {{0, 1}, {300, -400}, {560, 360}}, kPanel);
  Transform& p = panel.transform();
  // Child 0: the scrolling area, whose first child receives the lines.
  engine::RectTransform& view = FrontDoorUi::Group(world, "Rolagem", p, {{0.5f, 1}, {0, -145}, {540, 270}});
  auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform& content = engine::RectTransform::Create(world, "Conteudo", &view.transform());
  // Anchors and pivot pin the content to the view's top edge at full width, so added height
  // extends it downwards.
  content.setAnchors({0, 1}, {1, 1});
  content.setPivot({0.5f, 1});
  content.setSizeDelta({0, 0});
  content.setAnchoredPosition({0, 0});
  auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.setSpacing(2);
  layout.setPadding({8, 8, 6, 6});
  layout.setControlChildWidth(true);
  layout.setFitHeight(true);
  scroll.setContent(&content);
  scroll.setViewport(&view);
  scroll.setHorizontal(false);
  view.gameObject().AddComponent<ChatFollowNewest>().scroll.reset(&scroll);
  // Child 1: the send control. Child 2: the text input.
  engine::Button& send = FrontDoorUi::MakeButton(world, "Enviar", p, {{1, 0}, {-75, 35}, {130, 54}}, "Enviar");
  SetInnerFontSize(send, 26);
  engine::InputField& input = FrontDoorUi::MakeInputField(world, "Mensagem", p, {{0, 0}, {205, 35}, {395, 54}});
  SetInnerFontSize(input, 26);

  auto& console = panel.gameObject().AddComponent<Console>();
  console.TextBoxPrefab = kLine;
  // The callback keeps the console by reference, so it must not run once that console is gone.
  send.onClick().AddListener(console, [&console] { console.MessageSend(); });
  return console;
}

}  // namespace Ridcore::ChatPanel
