/*
 * Pins down the matrices that take left-handed world space, with +z ahead, to GL clip space and on
 * to pixels. Projection, view, viewport and shadow matrices are each checked by sending known
 * points through them and comparing the result with values worked out by hand. Most checks go
 * through a helper that performs the divide by w.
 */
#include "engine/render/gl/ClipSpace.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Does the divide that GL performs after the vertex stage. It needs a w other than zero, and a
// point behind a perspective camera comes out mirrored because its w is negative; the test for
// that case therefore looks at w itself.
Vec3 toNdc(const Mat4& viewProjection, const Vec3& world) {
  const Vec4 c = viewProjection * Vec4(world, 1.0f);
  return Vec3(c) / c.w;
}

// A camera at the origin with the world's default orientation sees +x on the
// right, +y at the top and +z going into the screen.
TEST(ClipSpaceTest, LeftHandedAxesLandOnScreenUnmirrored) {
  const Mat4 vp = clip::perspective(60, 16.0f / 9.0f, 0.3f, 100) * clip::view(Vec3(0), math::kIdentity);
  struct Case {
    Vec3 world;
    int xSign, ySign;
  };
  const Case cases[] = {{{0, 0, 10}, 0, 0}, {{2, 0, 10}, 1, 0}, {{-2, 0, 10}, -1, 0},
                        {{0, 2, 10}, 0, 1}, {{0, -2, 10}, 0, -1}, {{1, 1, 10}, 1, 1}};
  for (const Case& c : cases) {
    const Vec3 ndc = toNdc(vp, c.world);
    // Values within 1e-5 of zero count as centred, so rounding noise on an axis is not taken for a
    // side.
    const auto sign = [](float v) { return v > 1e-5f ? 1 : v < -1e-5f ? -1 : 0; };
    EXPECT_EQ(sign(ndc.x), c.xSign) << c.world.x << "," << c.world.y;
    EXPECT_EQ(sign(ndc.y), c.ySign) << c.world.x << "," << c.world.y;
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
}

TEST(ClipSpaceTest, NearAndFarPlanesMapToGlDepthRange) {
  const Mat4 p = clip::perspective(60, 1, 0.5f, 200);
  EXPECT_NEAR(toNdc(p, {0, 0, 0.5f}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(toNdc(p, {0, 0, 200}).z, 1.0f, 1e-4f);
  EXPECT_LT(toNdc(p, {0, 0, 10}).z, toNdc(p, {0, 0, 20}).z);  // farther is deeper
  // A negative w is what makes GL clip such a point.
  EXPECT_LT((p * Vec4(0, 0, -5, 1)).w, 0.0f);                 // behind the camera
}

TEST(ClipSpaceTest, FieldOfViewIsTheFullVerticalAngle) {
  const Mat4 p = clip::perspective(90, 2, 0.1f, 100);
  // At 45 degrees up the point sits on the top edge; horizontally the edge is twice as far.
  EXPECT_NEAR(toNdc(p, {0, 10, 10}).y, 1.0f, 1e-5f);
  // Half of 90 degrees has a tangent of 1, so at depth 10 the top edge is at 10 and, with an
  // aspect of 2, the side edge at 20.
  EXPECT_NEAR(toNdc(p, {20, 0, 10}).x, 1.0f, 1e-5f);
}

TEST(ClipSpaceTest, ViewIsTheInverseOfTheCameraPlacement) {
  const Vec3 eye{3, 2, -7};
  // Turned about all three axes, so a wrong order of rotations or a missed translation cannot
  // cancel out in the product.
  const Quat rotation = math::Euler(20, 135, 5);
  const Mat4 placement = math::TRS(eye, rotation, Vec3(1));
  const Mat4 product = clip::view(eye, rotation) * placement;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(product[c][r], c == r ? 1.0f : 0.0f, 1e-5f);
  // What lies ahead of a turned camera is ahead in view space.
  const Vec3 ahead = eye + math::Rotate(rotation, {0, 0, 5});
  // View space keeps +z ahead here, unlike the usual GL convention of -z, so the depth is +5.
  EXPECT_NEAR((clip::view(eye, rotation) * Vec4(ahead, 1)).z, 5.0f, 1e-4f);
}

TEST(ClipSpaceTest, PixelSpaceHasItsOriginAtTheBottomLeft) {
  const Mat4 p = clip::pixels(800, 600);
  EXPECT_NEAR(toNdc(p, {0, 0, 0}).x, -1.0f, 1e-6f);
  EXPECT_NEAR(toNdc(p, {0, 0, 0}).y, -1.0f, 1e-6f);
  EXPECT_NEAR(toNdc(p, {800, 600, 0}).x, 1.0f, 1e-6f);
  EXPECT_NEAR(toNdc(p, {800, 600, 0}).y, 1.0f, 1e-6f);
}

TEST(ClipSpaceTest, ViewportRectanglesAreClippedToTheTarget) {
  struct Case {
    Vec4 rect;
    clip::PixelRect expected;
  };
  // Third case: x = 0.75 * 1280 = 960 and y = 0.5 * 720 = 360. The requested 640 by 720 is cut to
  // the 320 by 360 that remain. The last rectangle lies wholly outside and becomes empty at the
  // origin, not negative in size.
  const Case cases[] = {{{0, 0, 1, 1}, {0, 0, 1280, 720}},
                        {{0.5f, 0, 0.5f, 1}, {640, 0, 640, 720}},
                        {{0.75f, 0.5f, 0.5f, 1}, {960, 360, 320, 360}},
                        {{-1, -1, 0.5f, 0.5f}, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    const clip::PixelRect r = clip::viewportPixels(c.rect, 1280, 720);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(ClipSpaceTest, WorldToPixelsFindsTheScreenPointAndDepth) {
  const clip::PixelRect viewport{100, 50, 400, 300};
  const Mat4 view = clip::view({0, 0, -10}, math::kIdentity);
  const Mat4 proj = clip::perspective(60, 400.0f / 300.0f, 0.3f, 100);
  const Vec3 centre = clip::worldToPixels(view, proj, viewport, {0, 0, 0});
  // The middle of the viewport includes its offset: 100 + 400 / 2 = 300 and 50 + 300 / 2 = 200.
  // The third component is the distance ahead of the camera in world units, not a depth buffer
  // value.
  EXPECT_NEAR(centre.x, 300, 1e-3f);
  EXPECT_NEAR(centre.y, 200, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  const Vec3 upRight = clip::worldToPixels(view, proj, viewport, {1, 1, 0});
  EXPECT_GT(upRight.x, centre.x);
  EXPECT_GT(upRight.y, centre.y);
  // This point is 10 units behind the camera; the sign of z is how a caller can tell, as x and y
  // alone do not show it.
  EXPECT_LT(clip::worldToPixels(view, proj, viewport, {0, 0, -20}).z, 0.0f);
}

TEST(ClipSpaceTest, DirectionalShadowCoversTheFocusSphere) {
  const Vec3 focus{40, 0, 25};
  const float radius = 30;
  const Vec3 direction = math::Normalized(Vec3(0.4f, -1, 0.3f));
  const Mat4 light = clip::directionalShadow(direction, focus, radius, 2048);
  // Offsets stay at 0.99 of the radius to leave room for snapping to texels. The diagonal one has
  // the same length: 0.7 * sqrt(2) = 0.99.
  const Vec3 offsets[] = {{0, 0, 0}, {radius * 0.99f, 0, 0}, {0, 0, -radius * 0.99f}, {0, radius * 0.99f, 0},
                          {-radius * 0.7f, -radius * 0.7f, 0}};
  for (const Vec3& o : offsets) {
    const Vec3 ndc = toNdc(light, focus + o);
    EXPECT_LE(std::abs(ndc.x), 1.0f);
    EXPECT_LE(std::abs(ndc.y), 1.0f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
  // Closer to the light is shallower in the map.
  EXPECT_LT(toNdc(light, focus - direction * 5.0f).z, toNdc(light, focus).z);
}

TEST(ClipSpaceTest, DirectionalShadowSnapsToTexelsAsTheFocusMoves) {
  const Vec3 direction{0, -1, 0.2f};
  // A map covering 40 units with 1024 texels has about 0.04 units per texel, and the focus moves
  // by only 0.001. Without snapping, shadow edges would shimmer as the camera moves.
  const Mat4 a = clip::directionalShadow(direction, {10, 0, 10}, 20, 1024);
  const Mat4 b = clip::directionalShadow(direction, {10.001f, 0, 10}, 20, 1024);
  // A move far below one texel keeps the same map.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(a[c][r], b[c][r]);
}

}  // namespace
}  // namespace engine
