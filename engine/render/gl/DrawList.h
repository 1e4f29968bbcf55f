#pragma once
// One frame as the GL layer draws it: per camera, the meshes with their
// matrices and materials, particle billboards and world-space canvases; then
// the overlay canvases on top. Built on the CPU without GL (see
// DrawListBuilder) and consumed by GlRenderer.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/ClipSpace.h"
#include "engine/render/gl/DrawSources.h"
#include "engine/render/gl/UiDrawList.h"

namespace engine {

struct MaterialParams {
  Vec4 color{1, 1, 1, 1};
  const TextureSource* texture = nullptr;
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  bool unlit = false;
  bool emission = false;
  Vec3 emissionColor{0, 0, 0};
  const TextureSource* emissionTexture = nullptr;
  bool transparent = false;
};

struct MeshDraw {
  MeshSource mesh;
  Mat4 model{1.0f};
  MaterialParams material;
  bool castShadows = true;
  bool receiveShadows = true;
  float viewDepth = 0;  // distance along the camera's forward axis, for sorting
  uint32_t order = 0;   // gathering order: breaks ties in depth, so sorting is stable
};

struct Billboard {
  Vec3 position{0, 0, 0};
  float size = 1;
  float rotationDegrees = 0;
  Vec4 color{1, 1, 1, 1};
  // Non-zero: drawn as a streak `size` wide from `position` along this world
  // vector (facing the camera as far as its direction allows), not a square.
  Vec3 streak{0, 0, 0};
};

struct ParticleBatch {
  std::vector<Billboard> particles;
  const TextureSource* texture = nullptr;  // null draws a soft round spot
  bool additive = false;
};

enum class ShadowMode { None, Hard, Soft };

struct LightParams {
  bool enabled = false;
  Vec3 direction{0, -1, 0};  // the way the light travels
  Vec3 color{1, 1, 1};
  float intensity = 1;
  ShadowMode shadows = ShadowMode::None;
  float shadowStrength = 1;
  float shadowDistance = 60;  // radius around the camera covered by the map
  int shadowMapSize = 2048;   // texels a side
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogParams {
  bool enabled = false;
  FogMode mode = FogMode::ExponentialSquared;
  Vec3 color{0.5f, 0.5f, 0.5f};
  float density = 0.01f;
  float start = 0;
  float end = 300;
};

struct SkyParams {
  bool enabled = false;
  Vec3 zenith{0.2f, 0.42f, 0.78f};
  Vec3 horizon{0.72f, 0.8f, 0.88f};
  Vec3 ground{0.36f, 0.37f, 0.38f};
};

enum class ClearMode { Color, DepthOnly, Nothing };

struct CameraPass {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  clip::PixelRect viewport;
  ClearMode clear = ClearMode::Color;
  Vec4 clearColor{0.19f, 0.3f, 0.47f, 1};
  float depth = 0;
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> transparent;
  std::vector<ParticleBatch> particles;
  std::vector<UiDrawList> worldCanvases;  // each with its canvas -> world matrix
};

struct FrameDrawList {
  int width = 0;  // drawable size in pixels
  int height = 0;
  Vec3 ambient{0.35f, 0.35f, 0.4f};
  LightParams light;
  FogParams fog;
  SkyParams sky;                     // drawn over each colour-cleared camera's viewport
  std::vector<CameraPass> cameras;   // in drawing order (ascending depth)
  std::vector<UiDrawList> overlays;  // in drawing order, pixel space

  // A new pass at the end of `cameras`, its lists empty but holding the
  // storage of a pass of an earlier frame when there is one.
  CameraPass& addCamera();
  // Empties every list but keeps the storage for the next frame.
  void clear();

 private:
  std::vector<CameraPass> spareCameras_;  // cleared passes, kept for their storage
};

// Orders a pass for drawing: opaque meshes near to far (fewer overdrawn
// pixels), transparent ones far to near (correct blending); equal depths
// keep their gathering order. Sorts in place, allocating nothing.
void sortForDrawing(CameraPass& pass);

}  // namespace engine
