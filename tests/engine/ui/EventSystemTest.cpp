/*
 * Feeds touches and mouse presses to the event system and checks which UI element receives which
 * events, in what order and with which pointer id. Recording panels append entries such as
 * "A.down#3" to the fixture's journal, made of element, event and pointer id, while button tests
 * count clicks. Input is queued and then handled by a frame; the down, move, up and tap helpers
 * cover one pointer, and tests with simultaneous input queue it themselves. The element that takes
 * the press stays the target until release, even when the pointer leaves it.
 */
#include "engine/ui/EventSystem.h"

#include <stdexcept>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::UiFixture;
using Journal = std::vector<std::string>;

namespace {

struct EventSystemTest : UiFixture {
  int clicks = 0;
  Button& button(const std::string& name, Vec2 center, Vec2 size) {
    Button& b = panel(name, center, size).gameObject().AddComponent<Button>();
    b.onClick().AddListener([this] { ++clicks; });
    return b;
  }
};

// Throws from its pointer-down handler.
class Faulty : public Behaviour, public IPointerDownHandler {
 public:
  using Behaviour::Behaviour;
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler broke"); }
};

}  // namespace

TEST_F(EventSystemTest, TouchOnAButtonClicksIt) {
  button("Ok", {100, 100}, {80, 40});
  // The button spans 60 to 140 across and 80 to 120 up, so (110, 105) is off centre but inside.
  tap(0, {110, 105});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchThatSlidesOffAndLiftsDoesNotClick) {
  button("Ok", {100, 100}, {80, 40});
  down(0, {100, 100});
  move(0, {300, 300});
  up(0, {300, 300});
  EXPECT_EQ(clicks, 0);
  down(0, {100, 100});
  move(0, {300, 300});
  move(0, {100, 100});
  up(0, {100, 100});
  // What counts is where the finger lifts, not the path it took: both presses left the button, and
  // the one that came back clicks.
  EXPECT_EQ(clicks, 1) << "coming back before lifting still clicks";
}

TEST_F(EventSystemTest, DragAndUpGoToTheElementThatReceivedTheDown) {
  recorded("A", {100, 100}, {100, 100});
  recorded("B", {400, 100}, {100, 100});
  down(3, {100, 100});
  move(3, {105, 100});  // under the drag threshold
  move(3, {400, 100});  // over B now
  move(3, {410, 100});
  up(3, {410, 100});
  // The 5-unit move yields no entry. The next one passes the threshold and yields begin and drag
  // together. B gets nothing, and A gets no click because the finger lifts outside it; the up
  // still comes before the end.
  EXPECT_EQ(journal, (Journal{"A.down#3", "A.begin#3", "A.drag#3", "A.drag#3", "A.up#3", "A.end#3"}));
}

TEST_F(EventSystemTest, TwoFingersOnTwoControlsAtOnceKeepTheirOwnIds) {
  auto& left = recorded("Left", {100, 100}, {100, 100});
  auto& right = recorded("Right", {600, 100}, {100, 100});
  input.touchBegan(5, {100, 100});
  input.touchBegan(9, {600, 100});
  // Both presses are handled in this one frame, so two pointers are tracked side by side, not one
  // after the other.
  frame();
  input.touchMoved(5, {130, 100});
  input.touchMoved(9, {570, 120});
  frame();
  input.touchEnded(9, {570, 120});
  frame();
  up(5, {130, 100});
  // Both fingers move 30 units, enough to start a drag, yet stay inside their 100-wide panels. So
  // a click follows each release even after a drag, placed between up and end.
  EXPECT_EQ(journal, (Journal{"Left.down#5", "Right.down#9", "Left.begin#5", "Left.drag#5", "Right.begin#9",
                              "Right.drag#9", "Right.up#9", "Right.click#9", "Right.end#9", "Left.up#5",
                              "Left.click#5", "Left.end#5"}));
  EXPECT_EQ(left.lastDrag, Vec2(130, 100));
  EXPECT_EQ(right.lastDrag, Vec2(570, 120));
}

TEST_F(EventSystemTest, MousePressesArePointerMinusOne) {
  recorded("A", {100, 100}, {100, 100});
  input.mouseMoved({100, 100});
  input.mouseButtonDown(0);
  input.mouseButtonUp(0);
  // Press and release arrive within the same frame, and neither may be lost.
  frame();
  EXPECT_EQ(journal, (Journal{"A.down#-1", "A.up#-1", "A.click#-1"}));
}

TEST_F(EventSystemTest, TopmostTargetWinsAndNonTargetsLetPressesThrough) {
  recorded("Back", {100, 100}, {200, 200});
  recorded("Front", {100, 100}, {50, 50});
  tap(0, {100, 100});
  EXPECT_EQ(journal, (Journal{"Front.down#0", "Front.up#0", "Front.click#0"}));

  journal.clear();
  // With its image no longer a raycast target, Front stays visible but the press reaches Back
  // behind it.
  world.Find("Front")->GetComponent<Image>()->setRaycastTarget(false);
  tap(0, {100, 100});
  EXPECT_EQ(journal.front(), "Back.down#0");
}

TEST_F(EventSystemTest, LaterCanvasOrderDrawsAndHitsOnTop) {
  Canvas& overlay = world.CreateGameObject("Overlay").AddComponent<Canvas>();
  overlay.setSortingOrder(5);
  recorded("OnOverlay", {100, 100}, {50, 50}, &overlay.transform());
  // Added after OnOverlay at the same spot, so OnOverlay's win comes from its canvas order and not
  // from being added later.
  recorded("OnBase", {100, 100}, {50, 50});
  tap(0, {100, 100});
  EXPECT_EQ(journal.front(), "OnOverlay.down#0");
}

TEST_F(EventSystemTest, EventsBubbleFromAChildToTheNearestHandler) {
  Button& ok = button("Ok", {100, 100}, {80, 40});
  // (40, 20) is the middle of the 80 by 40 button, so the label covers it completely and takes the
  // raycast.
  RectTransform& label = element("Label", {40, 20}, {80, 40}, &ok.transform());
  label.gameObject().AddComponent<Text>().setText("OK");
  // The hit is the label, which handles no click; the tap below still counts because the event
  // climbs to the button.
  EXPECT_EQ(events.Raycast({100, 100}), &label.gameObject());
  tap(0, {100, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableOrDisabledButtonsDoNotClick) {
  Button& ok = button("Ok", {100, 100}, {80, 40});
  ok.setInteractable(false);
  tap(0, {100, 100});
  ok.setInteractable(true);
  ok.setEnabled(false);
  tap(0, {100, 100});
  EXPECT_EQ(clicks, 0);
  ok.setEnabled(true);
  // This last tap shows that the earlier ones did hit the spot and were refused because of the
  // button's state.
  tap(0, {100, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventTriggerEntriesAddedAtRunTimeRunInOrder) {
  RectTransform& hold = panel("Hold", {100, 100}, {80, 80});
  auto& trigger = hold.gameObject().AddComponent<EventTrigger>();
  trigger.AddEntry(EventTriggerType::PointerDown, [this](PointerEventData& e) {
    journal.push_back("pressed#" + std::to_string(e.pointerId));
  });
  trigger.AddEntry(EventTriggerType::PointerUp, [this](PointerEventData&) { journal.push_back("released"); });
  trigger.AddEntry(EventTriggerType::PointerDown, [this](PointerEventData&) { journal.push_back("second"); });
  tap(2, {100, 100});
  // Entries run by event type first and then in the order added: "second" was added after the
  // release entry but belongs to the press.
  EXPECT_EQ(journal, (Journal{"pressed#2", "second", "released"}));
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
  RectTransform& both = panel("Both", {100, 100}, {80, 80});
  // Added before the recorder, so the exception is thrown while the recorder is still waiting for
  // the same event.
  both.gameObject().AddComponent<Faulty>();
  both.gameObject().AddComponent<engine::testing::PointerRecorder>(&journal);
  tap(0, {100, 100});
  EXPECT_TRUE(log->contains("handler broke", LogLevel::Error));
  EXPECT_EQ(journal.front(), "Both.down#0");
}

TEST_F(EventSystemTest, ElementRemovedDuringAPressGetsNothingMore) {
  recorded("A", {100, 100}, {100, 100});
  down(0, {100, 100});
  world.Destroy(*world.Find("A"));
  // The frame lets the removal take effect before the finger lifts; neither an up nor a click may
  // reach the destroyed element.
  frame();
  up(0, {100, 100});
  EXPECT_EQ(journal, (Journal{"A.down#0"}));
}

TEST_F(EventSystemTest, FingerPressedOnUIDoesNotDriveMouseAxes) {
  button("Ok", {100, 100}, {80, 40});
  Input& in = world.system<Input>();
  down(0, {100, 100});
  move(0, {150, 100});
  // The finger moved 50 units, but its press began on the button, so none of that reaches the
  // axis.
  EXPECT_EQ(in.GetAxis("Mouse X"), 0);
  down(1, {500, 500});
  move(1, {520, 500});
  // Finger 1 began on empty screen and moved 20 units, which reads as 2.0, or 0.1 per unit.
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.0f);
}
