/*
 * Exercises buttons, sliders, toggles, input fields and text by tapping, dragging and typing, and
 * by calling their setters. Most tests attach a listener that appends to a local list, then
 * compare the whole list, which catches missing, repeated and misordered notifications alike. The
 * last two tests read the draw commands collected from the canvases instead. Widgets that take
 * touches are built on panels, because a press needs an image to hit.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

using WidgetTest = UiFixture;

// A component that listens to a button for as long as it lives.
class Listener : public Behaviour {
 public:
  using Behaviour::Behaviour;
  // Raised by the test's own callback, which holds a reference to this component.
  int heard = 0;
};

}  // namespace

TEST_F(WidgetTest, ClickListenersAreAddedRemovedAndBoundAtRunTime) {
  Button& buy = panel("Buy", {100, 100}, {80, 40}).gameObject().AddComponent<Button>();
  std::vector<std::pair<std::string, int>> purchases;
  auto bind = [&](std::string item, int price) {
    // The item and price are copied into the listener because they are parameters that end when
    // bind returns; the list is captured by reference because it lives for the whole test.
    return buy.onClick().AddListener([&purchases, item, price] { purchases.emplace_back(item, price); });
  };
  bind("helmet", 300);
  const ListenerId once = bind("jacket", 150);
  tap(0, {100, 100});
  EXPECT_TRUE(buy.onClick().RemoveListener(once));
  // The second removal finds nothing under that id and says so instead of failing.
  EXPECT_FALSE(buy.onClick().RemoveListener(once));
  tap(0, {100, 100});
  using Purchases = std::vector<std::pair<std::string, int>>;
  // The first tap runs both listeners in the order they were added, the second just the one that
  // is left.
  EXPECT_EQ(purchases, (Purchases{{"helmet", 300}, {"jacket", 150}, {"helmet", 300}}));
}

TEST_F(WidgetTest, ListenerOwnedByADestroyedComponentIsDropped) {
  Button& b = panel("B", {100, 100}, {80, 40}).gameObject().AddComponent<Button>();
  Listener& owner = world.CreateGameObject("Owner").AddComponent<Listener>();
  // Passing the owner ties the listener to that component, which matters because the callback
  // refers to it directly.
  b.onClick().AddListener(owner, [&owner] { ++owner.heard; });
  tap(0, {100, 100});
  EXPECT_EQ(owner.heard, 1);
  world.Destroy(owner.gameObject());
  frame();
  tap(0, {100, 100});  // would touch freed memory if the listener ran
  // The count is read after the tap, so the test accepts a listener dropped either at destruction
  // or at the next click.
  EXPECT_EQ(b.onClick().listenerCount(), 0u);
}

TEST_F(WidgetTest, SliderRaisesValueChangedOnlyWhenTheStoredValueChanges) {
  Slider& s = panel("S", {400, 300}, {200, 20}).gameObject().AddComponent<Slider>();
  std::vector<float> changes;
  s.onValueChanged().AddListener([&](float v) { changes.push_back(v); });
  s.setMaxValue(100);
  s.setValue(40);
  s.setValue(40);
  s.setValue(250);   // clamped to 100
  s.setValue(100);   // unchanged after clamping
  s.setMaxValue(50);  // re-clamps the value
  // Moves the value from 50 to 10 without an entry in the list, so the next one is 12.
  s.SetValueWithoutNotify(10);
  s.setWholeNumbers(true);
  s.setValue(12.4f);
  s.setValue(11.6f);  // rounds to 12 again
  s.setMinValue(20);
  // The entries come from 40, then 250 clamped to 100, the lowered maximum, 12.4 rounded to 12,
  // and the raised minimum. The repeated 40, the second 100 and 11.6 leave the stored value as it
  // was and add nothing.
  EXPECT_EQ(changes, (std::vector<float>{40, 100, 50, 12, 20}));
  EXPECT_EQ(s.value(), 20);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

TEST_F(WidgetTest, SliderFollowsThePressAndDragAlongIt) {
  Slider& s = panel("S", {400, 300}, {200, 20}).gameObject().AddComponent<Slider>();
  s.setMinValue(50);
  s.setMaxValue(150);
  down(0, {350, 300});  // a quarter along
  // The slider covers x 300 to 500, so 350 is 0.25 along and gives 50 + 0.25 * 100 = 75.
  EXPECT_FLOAT_EQ(s.value(), 75);
  move(0, {453, 360});  // no drag threshold for a slider; off its height still follows x
  // (453 - 300) / 200 = 0.765, hence 126.5.
  EXPECT_FLOAT_EQ(s.value(), 126.5f);
  move(0, {900, 300});
  EXPECT_FLOAT_EQ(s.value(), 150);
  up(0, {900, 300});
  s.setInteractable(false);
  down(0, {300, 300});
  // This press at the left end would have given 50, but a slider that is not interactable ignores
  // it.
  EXPECT_FLOAT_EQ(s.value(), 150);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndNotifiesRealChanges) {
  RectTransform& box = panel("Box", {100, 100}, {40, 40});
  Toggle& t = box.gameObject().AddComponent<Toggle>();
  // The check is centred in the box, at (100, 100) on the screen, exactly where the tap lands. The
  // tap has to flip the toggle whether or not this image is in its way.
  Image& check = *panel("Check", {20, 20}, {30, 30}, &box.transform()).gameObject().GetComponent<Image>();
  t.setGraphic(&check);
  std::vector<bool> changes;
  t.onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
  tap(0, {100, 100});
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(check.enabled());
  // The tap already turned it on, so this call adds no entry; the next one does.
  t.setIsOn(true);
  t.setIsOn(false);
  EXPECT_FALSE(check.enabled());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, InputFieldEditsTypedTextAndReportsTheEndOfTheEdit) {
  RectTransform& box = panel("Input", {200, 100}, {200, 30});
  InputField& field = box.gameObject().AddComponent<InputField>();
  Text& shown = element("Text", {100, 15}, {200, 30}, &box.transform()).gameObject().AddComponent<Text>();
  field.setTextComponent(&shown);
  std::vector<std::string> ended;
  field.onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });

  input.text("ignored");
  frame();
  EXPECT_EQ(field.text(), "") << "typing reaches only a focused field";

  tap(0, {200, 100});
  EXPECT_TRUE(field.isFocused());
  // The tab sits between printable characters to show that it is removed without losing the text
  // on either side.
  input.text("oi\tçã");
  frame();
  EXPECT_EQ(field.text(), "oiçã") << "control characters are dropped";
  // The last character takes two bytes in UTF-8, so removing a single byte would leave broken text
  // behind.
  input.keyDown(KeyCode::Backspace);
  frame();
  input.keyUp(KeyCode::Backspace);
  EXPECT_EQ(field.text(), "oiç") << "backspace removes a whole character";
  // The byte 0xff cannot occur in well-formed UTF-8.
  input.text("\xff");
  frame();
  EXPECT_EQ(field.text(), "oiç") << "ill-formed text is dropped";
  EXPECT_EQ(shown.text(), "oiç");
  input.keyDown(KeyCode::Return);
  frame();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"oiç"}));

  // Focuses the field again, so that leaving it by a press elsewhere makes the second report.
  tap(0, {200, 100});
  tap(0, {700, 500});  // a press elsewhere ends the edit too
  EXPECT_EQ(ended.size(), 2u);
  field.setText("");
  EXPECT_EQ(shown.text(), "");
}

TEST_F(WidgetTest, TextIsDrawnAsGivenWithoutMarkup) {
  Text& label = element("Name", {100, 100}, {200, 30}).gameObject().AddComponent<Text>();
  label.setText("<color=red>Ana</color> <b>");
  label.setFontSize(20);
  label.setAlignment(TextAnchor::MiddleCenter);
  // No frame has been stepped: collecting gives up-to-date corners by itself.
  const auto commands = world.system<CanvasUpdater>().CollectDrawCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, UiDrawKind::Text);
  EXPECT_EQ(commands[0].text, "<color=red>Ana</color> <b>");
  EXPECT_EQ(commands[0].fontSize, 20);
  EXPECT_EQ(commands[0].alignment, TextAnchor::MiddleCenter);
  // Corner 0 is the lower left and corner 2 the upper right: (100, 100) less and plus half of
  // (200, 30).
  EXPECT_EQ(commands[0].corners[0], Vec2(0, 85));
  EXPECT_EQ(commands[0].corners[2], Vec2(200, 115));
}

TEST_F(WidgetTest, DrawCommandsFollowCanvasOrderThenHierarchy) {
  Canvas& top = world.CreateGameObject("Top").AddComponent<Canvas>();
  // The higher sorting order draws this canvas last, although its panel is created before the
  // others.
  top.setSortingOrder(1);
  RectTransform& hud = panel("Hud", {10, 10}, {10, 10}, &top.transform());
  RectTransform& back = panel("Back", {10, 10}, {10, 10});
  RectTransform& child = panel("Child", {10, 10}, {10, 10}, &back.transform());
  RectTransform& next = panel("Next", {10, 10}, {10, 10});
  std::vector<int64_t> order;
  for (const auto& c : world.system<CanvasUpdater>().CollectDrawCommands()) order.push_back(c.sourceId);
  auto id = [](RectTransform& rt) { return rt.gameObject().GetComponent<Image>()->instanceId(); };
  // A child comes straight after its parent and before the parent's next sibling.
  EXPECT_EQ(order, (std::vector<int64_t>{id(back), id(child), id(next), id(hud)}));
}
