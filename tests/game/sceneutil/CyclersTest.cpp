// Canvas sets, the object switcher, the frame animator and the slider label.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/text/CurrentCulture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/sceneutil/CanvasManager.h"
#include "game/sceneutil/ObjectSwitcher.h"
#include "game/sceneutil/RawImageGifAnimator.h"
#include "game/sceneutil/TextController.h"
#include "tests/game/sceneutil/Stage.h"

namespace {

using Ridcore::testing::Stage;
using namespace Ridcore;

// A tag that is found replaces the object in the slot of the same index, while a tag that is not
// found leaves the scene's own object there and logs a warning.
TEST(Cyclers, TaggedObjectsFillTheSlotsFromTheFirst) {
  Stage stage;
  engine::GameObject& sceneFirst = stage.object("Slot0");
  engine::GameObject& sceneSecond = stage.object("Slot1");
  engine::GameObject& tagged = stage.object("Achado");
  tagged.setTag("Visual");
  auto& switcher = stage.add<ObjectSwitcher>();
  switcher.objectsToSwitch = {sceneFirst, sceneSecond};
  switcher.tagsToSwitch = {"Visual", "Nada"};
  switcher.switchButton = stage.button("Trocar");
  switcher.deactivateButton = stage.button("Fechar");
  stage.frames(3);
  EXPECT_EQ(switcher.objectsToSwitch[0].get(), &tagged);
  EXPECT_EQ(switcher.objectsToSwitch[1].get(), &sceneSecond);
  EXPECT_TRUE(tagged.activeSelf());
  // Slot 0 is the current one, so the object in slot 1 is switched off even though it was active
  // in the scene.
  EXPECT_FALSE(sceneSecond.activeSelf());
  EXPECT_TRUE(stage.log->contains("Nenhum objeto encontrado com a tag: Nada", engine::LogLevel::Warning));
}

TEST(Cyclers, SwitchingCyclesTheSlotsAndTheCamera) {
  Stage stage;
  engine::GameObject& a = stage.object("A");
  engine::GameObject& b = stage.object("B");
  engine::GameObject& c = stage.object("C");
  engine::Camera& camera = stage.object("Camera").AddComponent<engine::Camera>();
  auto& switcher = stage.add<ObjectSwitcher>();
  switcher.objectsToSwitch = {a, b, c};
  engine::Button& next = stage.button("Trocar");
  switcher.switchButton = next;
  switcher.deactivateButton = stage.button("Fechar");
  switcher.cameraToActivate = camera;
  // There are three slots, so valid indices run from 0 to 2.
  switcher.currentIndex = 7;  // out of range: starts at 0
  stage.frames(3);
  EXPECT_EQ(switcher.currentIndex, 0);
  // Starting at 0, the third click wraps round from 2 to 0, and the fourth shows that the cycle
  // goes on as before.
  const int expected[] = {1, 2, 0, 1};
  for (int slot : expected) {
    Stage::click(next);
    EXPECT_EQ(switcher.currentIndex, slot);
    EXPECT_EQ(a.activeSelf(), slot == 0);
    EXPECT_EQ(b.activeSelf(), slot == 1);
    EXPECT_EQ(c.activeSelf(), slot == 2);
    // The camera is not part of the cycle: it has to be active after each click, whichever slot is
    // shown.
    EXPECT_TRUE(camera.gameObject().activeSelf());
  }
}

// With 0.25 s per engine frame more than one picture may be due, yet the animator moves on by one
// and carries the surplus time over in its timer.
TEST(Cyclers, TheAnimatorAdvancesAtMostOneFramePerEngineFrame) {
  Stage stage;
  auto& image = engine::RectTransform::Create(*stage.world, "Gif").gameObject().AddComponent<engine::RawImage>();
  auto& animator = image.gameObject().AddComponent<RawImageGifAnimator>();
  for (int i = 0; i < 3; ++i) animator.frames.push_back(std::make_shared<engine::Texture>(2, 2));
  animator.rawImage = image;
  stage.frames(1, 0.25);  // starts on frame 0, then one step
  EXPECT_EQ(animator.currentFrame, 1);
  stage.frames(1, 0.25);
  EXPECT_EQ(animator.currentFrame, 2);
  EXPECT_GT(animator.timer, 0.25f);  // the remainder keeps growing
  EXPECT_EQ(image.texture(), animator.frames[2]);

  // A rate of 0 gives no usable time per picture, so the animation stays on picture 2, and the
  // error is logged once in three frames.
  animator.frameRate = 0;
  stage.frames(3, 0.25);
  EXPECT_EQ(animator.currentFrame, 2);
  EXPECT_EQ(stage.log->count("frameRate deve ser maior que 0"), 1u);
}

// One canvas starts visible and the other hidden. Both have to be found by tag, the hidden one
// included, before the two calls swap them.
TEST(Cyclers, CanvasesShownAtStartComeBackWhenTheAppQuits) {
  Stage stage;
  auto& hud = engine::RectTransform::Create(*stage.world, "HUD").gameObject().AddComponent<engine::Canvas>();
  hud.gameObject().setTag("Jogo");
  auto& pause = engine::RectTransform::Create(*stage.world, "Pausa").gameObject().AddComponent<engine::Canvas>();
  pause.gameObject().setTag("Pausa");
  pause.gameObject().SetActive(false);
  auto& manager = stage.add<CanvasManager>();
  manager.tagToActivate = "Pausa";
  manager.tagToDeactivate = "Jogo";
  stage.frames(2);
  ASSERT_EQ(manager.canvasesToActivate.size(), 1u);
  ASSERT_EQ(manager.canvasesToDeactivate.size(), 1u);
  manager.ActivateCanvases();
  manager.DeactivateCanvases();
  EXPECT_TRUE(pause.gameObject().activeSelf());
  EXPECT_FALSE(hud.gameObject().activeSelf());
  // Sends the quit notice without ending the world, so the state that the manager restores can
  // still be read afterwards.
  stage.world->broadcastApplicationQuit();
  EXPECT_TRUE(hud.gameObject().activeSelf());
}

TEST(Cyclers, TheSliderLabelUsesTheWorldsCulture) {
  Stage stage;
  auto& slider = engine::RectTransform::Create(*stage.world, "Volume").gameObject().AddComponent<engine::Slider>();
  // The maximum is raised first, so that 2.5 lies inside the slider's range when it is set.
  slider.setMaxValue(10);
  slider.setValue(2.5f);
  auto& label = engine::RectTransform::Create(*stage.world, "Rotulo").gameObject().AddComponent<engine::Text>();
  label.gameObject().AddComponent<TextController>().slider = slider;
  stage.frames();
  // No culture has been set in this test, so the comma is what the world starts with.
  EXPECT_EQ(label.text(), "2,5");
  // The slider is not touched here; the label still changes in the next frame, so its text does
  // not wait for a new value.
  engine::SetCurrentCulture(*stage.world, engine::Culture("en-US"));
  stage.frames();
  EXPECT_EQ(label.text(), "2.5");
}

}  // namespace
