/*
 * Checks a Camera's projection, its viewport size and the lookup of cameras in a World. The
 * fixture sets an 800 by 600 screen, and the expected pixel values follow from that size. Points
 * are projected and then taken back, so errors in either direction show up.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera's object carries the main tag from the start, which the main camera test relies on.
struct CameraTest : ::testing::Test {
  World world;
  GameObject& go = world.CreateGameObject("Main Camera");
  Camera& camera = go.AddComponent<Camera>();
  void SetUp() override {
    world.system<Input>().screen().setSize(800, 600);
    go.setTag(Camera::kMainCameraTag);
  }
};

}  // namespace

TEST_F(CameraTest, ProjectsInTheDocumentedConventions) {
  camera.fieldOfView = 90;
  // Straight ahead lands in the middle; depth is the distance along forward.
  ExpectNear(camera.WorldToScreenPoint(Vec3(0, 0, 5)), Vec3(400, 300, 5), 1e-3f);
  // At 90 degrees vertical, y = depth is the top edge; right and up grow to the top-right (origin bottom-left).
  ExpectNear(camera.WorldToScreenPoint(Vec3(0, 5, 5)), Vec3(400, 600, 5), 1e-2f);
  // The half width at depth 5 is 5 times the aspect, about 6.67, so this point lies on the right
  // edge at x = 800.
  ExpectNear(camera.WorldToScreenPoint(Vec3(5 * 800.0f / 600.0f, 0, 5)), Vec3(800, 300, 5), 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint(Vec3(0, 0, -5)).z, 0.0f) << "behind the camera";
  ExpectNear(camera.WorldToViewportPoint(Vec3(0, 0, 5)), Vec3(0.5f, 0.5f, 5), 1e-5f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
  go.transform().SetPositionAndRotation(Vec3(3, 2, -10), math::Euler(10, 30, 5));
  camera.fieldOfView = 50;
  // On the 800 by 600 screen this covers x from 200 to 600 and y from 60 to 540.
  camera.rect = Vec4(0.25f, 0.1f, 0.5f, 0.8f);  // a viewport off the corner
  for (const Vec3& world : {Vec3(4, 2.5f, 0), Vec3(-2, 0, 30), Vec3(10, 8, 5)}) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    ASSERT_GT(screen.z, 0) << "in front";
    ExpectNear(camera.ScreenToWorldPoint(screen), world, 2e-3f);
    const Ray ray = camera.ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Projecting the point onto the unit direction gives its distance along the ray; the point
    // found there must be the original one.
    const float along = math::Dot(world - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), world, 2e-3f);
    EXPECT_NEAR(math::Dot(ray.origin - go.transform().position(), go.transform().forward()), camera.nearClipPlane,
                1e-4f) << "rays start on the near plane";
  }
}

TEST_F(CameraTest, ViewportAndPixelSizeFollowTheWorldsScreen) {
  camera.rect = Vec4(0, 0, 0.5f, 1);
  EXPECT_EQ(camera.pixelWidth(), 400);
  EXPECT_EQ(camera.pixelHeight(), 600);
  // No world step follows, so the camera must read the screen size when asked: half of 1600 is
  // 800.
  world.system<Input>().screen().setSize(1600, 600);
  EXPECT_EQ(camera.pixelWidth(), 800);
  EXPECT_FLOAT_EQ(camera.aspect(), 800.0f / 600.0f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
  EXPECT_EQ(Camera::main(world), &camera);
  auto& second = world.CreateGameObject("Second").AddComponent<Camera>();
  second.gameObject().setTag(Camera::kMainCameraTag);
  go.SetActive(false);
  EXPECT_EQ(Camera::main(world), &second) << "a hidden camera object does not count";
  second.setEnabled(false);
  EXPECT_EQ(Camera::main(world), nullptr);
  // An enabled camera without the tag must not stand in for a missing main camera.
  world.CreateGameObject("Untagged").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
  auto& overlay = world.CreateGameObject("Overlay").AddComponent<Camera>();
  overlay.depth = 5;
  auto& back = world.CreateGameObject("Back").AddComponent<Camera>();
  back.depth = -1;
  // The cameras were created in the order camera, overlay, back, so creation order cannot give
  // this result. The default depth lies between -1 and 5.
  EXPECT_EQ(Camera::allCameras(world), (std::vector<Camera*>{&back, &camera, &overlay}));
}
