/*
 * Checks how a CameraBrain chooses its live FreeLookRig and how a world step carries that rig's
 * lens and position over to the camera on the brain's own object.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/FreeLookRig.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the world must come first and the
// camera object before its components.
struct CameraRigTest : ::testing::Test {
  World world;
  GameObject& cameraObject = world.CreateGameObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
};

}  // namespace

TEST_F(CameraRigTest, BrainWithoutRigLeavesItsCameraAlone) {
  EXPECT_FALSE(brain.isRigActive());
  EXPECT_EQ(brain.outputCamera(), &camera);
  camera.farClipPlane = 300;
  world.step(0.02);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 300.0f);
}

TEST_F(CameraRigTest, LiveRigDrivesTheBrainsCamera) {
  GameObject& rigObject = world.CreateGameObject("FreeLook");
  rigObject.setTag("FreeLookCam");
  auto& rig = rigObject.AddComponent<FreeLookRig>();
  rig.lens.farClipPlane = 750;
  rig.lens.fieldOfView = 45;
  rigObject.transform().SetPositionAndRotation(Vec3(1, 2, 3), math::Euler(0, 90, 0));

  // Found by tag, as the options code does.
  EXPECT_EQ(world.FindWithTag("FreeLookCam")->GetComponent<FreeLookRig>(), &rig);
  // The choice of rig is already visible here, before any step; the camera's values are checked
  // after one.
  EXPECT_EQ(brain.activeRig(), &rig);
  world.step(0.02);
  EXPECT_FLOAT_EQ(camera.farClipPlane, 750.0f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 45.0f);
  EXPECT_EQ(cameraObject.transform().position(), Vec3(1, 2, 3));

  // The highest priority wins; a disabled rig is not live.
  auto& closeUp = world.CreateGameObject("CloseUp").AddComponent<FreeLookRig>();
  // 20 is above the first rig's default priority, so the newer rig takes over.
  closeUp.priority = 20;
  EXPECT_EQ(brain.activeRig(), &closeUp);
  closeUp.setEnabled(false);
  EXPECT_EQ(brain.activeRig(), &rig);
  // Deactivating the whole object takes a rig out just as disabling its component does.
  rigObject.SetActive(false);
  EXPECT_FALSE(brain.isRigActive());
}
