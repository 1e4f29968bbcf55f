#pragma once
// Fills a frame's camera passes, light, fog, sky and ambient from the
// World's rendering model: every enabled camera (in depth order) sees every
// enabled renderer with a valid mesh and a material, and every particle
// system's live particles. Renderers are read from the World's registry of
// enabled renderers (no scan of the scene), and every list reuses the
// storage of the previous frame (build into a FrameDrawList that is
// cleared, not made anew, each frame). The first enabled directional light
// lights the scene, with shadows limited by the quality level in force;
// that level also shortens each camera's far clip (its draw distance) and
// thins every particle system to its particle amount.
//
// Materials read: "_Color" (alpha below one draws blended), "_MainTex",
// and while "_EMISSION" is on "_EmissionColor" and "_EmissionMap".
// Pure CPU work: no GL.

#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/DrawList.h"

namespace engine {

class Texture;
class World;

class SceneDrawListBuilder {
 public:
  // Sky colour behind what the cameras draw.
  Vec4 clearColor{0.19f, 0.3f, 0.47f, 1};

  // Appends to `frame` (its width and height must be set).
  void build(World& world, FrameDrawList& frame);

 private:
  const TextureSource* textureOf(const std::shared_ptr<Texture>& texture);

  // Texture records of this frame (the first texturesUsed_), referenced from
  // the draw list's materials; a deque keeps their addresses stable as it
  // grows, and its records are reused frame after frame.
  std::deque<TextureSource> textures_;
  size_t texturesUsed_ = 0;
  std::unordered_map<const Texture*, const TextureSource*> textureIndex_;
};

}  // namespace engine
