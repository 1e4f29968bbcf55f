/*
 * Sets up the state the UI tests share and turns simulated touches into whole frames. The element
 * helpers build on one another, from a bare rectangle to one with an image to one that also
 * records its pointer events. Recorders append to the fixture's single journal, so a test can
 * compare the order of events across several elements. The touch helpers feed the input first and
 * then step the world, so their effects can be checked as soon as they return.
 */
#pragma once
// A World with the UI running on an 800 x 600 screen, one overlay canvas
// and helpers to place elements and feed touches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// Writes every pointer event it receives into a shared journal as "name.event#pointer".
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  // The journal is borrowed through a pointer, so it must outlive the events delivered to this
  // recorder.
  PointerRecorder(GameObject& go, std::vector<std::string>* journal) : Behaviour(go), journal_(journal) {}
  void OnPointerDown(PointerEventData& e) override { note("down", e); }
  void OnPointerUp(PointerEventData& e) override { note("up", e); }
  void OnPointerClick(PointerEventData& e) override { note("click", e); }
  void OnBeginDrag(PointerEventData& e) override { note("begin", e); }
  void OnDrag(PointerEventData& e) override {
    note("drag", e);
    // Journal entries leave out positions, so the latest one is kept here for tests that need it.
    lastDrag = e.position;
  }
  void OnEndDrag(PointerEventData& e) override { note("end", e); }
  Vec2 lastDrag{0, 0};

 private:
  void note(const char* what, const PointerEventData& e) {
    // A press by finger 0 on an element called "A" is written as "A.down#0".
    journal_->push_back(name() + "." + what + "#" + std::to_string(e.pointerId));
  }
  std::vector<std::string>* journal_;
};

struct UiFixture : ::testing::Test {
  // Must stay the first member: events and input are initialised from it, and members are built in
  // order of declaration.
  World world;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  EventSystem& events = world.system<EventSystem>();
  InputDriver input{world};
  Canvas* canvas = nullptr;
  std::vector<std::string> journal;

  UiFixture() {
    world.log().addSink(log);
    input.setScreenSize(800, 600);
    canvas = &world.CreateGameObject("Canvas").AddComponent<Canvas>();
  }

  Transform& canvasTransform() { return canvas->transform(); }

  // An element whose centre is at `center` in its parent's lower-left-corner
  // coordinates (screen pixels directly under the canvas).
  RectTransform& element(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    // Without a parent the element goes directly under the fixture's canvas.
    RectTransform& rt = RectTransform::Create(world, name, parent ? parent : &canvasTransform());
    // Both anchors on the parent's lower-left corner make the size delta the full size and the
    // anchored position a plain offset. That offset marks the centre as long as the pivot is left
    // in the middle; a test that changes the pivot shifts the rectangle.
    rt.setAnchors({0, 0}, {0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(center);
    return rt;
  }
  // An element with an image (a raycast target).
  RectTransform& panel(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    RectTransform& rt = element(name, center, size, parent);
    rt.gameObject().AddComponent<Image>();
    return rt;
  }
  PointerRecorder& recorded(const std::string& name, Vec2 center, Vec2 size, Transform* parent = nullptr) {
    return panel(name, center, size, parent).gameObject().AddComponent<PointerRecorder>(&journal);
  }

  // Advances the world by a fixed sixtieth of a second, so results do not depend on real time.
  void frame() { world.step(1.0 / 60); }
  void down(int finger, Vec2 p) {
    input.touchBegan(finger, p);
    frame();
  }
  void move(int finger, Vec2 p) {
    input.touchMoved(finger, p);
    frame();
  }
  void up(int finger, Vec2 p) {
    input.touchEnded(finger, p);
    frame();
  }
  void tap(int finger, Vec2 p) {
    // Press and release fall in separate frames, so a tap takes two steps.
    down(finger, p);
    up(finger, p);
  }
};

}  // namespace engine::testing
