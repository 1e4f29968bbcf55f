#pragma once
// What the GL layer reads from the rendering model: geometry and images by
// reference, each with a key (the model object's address), a revision that
// changes whenever the data does, and the owner's lifetime. GPU copies are
// cached by key and re-uploaded on a new revision or when a new owner took
// the address of a dead one.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/Math.h"

namespace engine {

// Triangle geometry. Normals and uvs are optional (empty) or one per position.
struct MeshSource {
  uint64_t key = 0;
  uint64_t revision = 0;
  std::weak_ptr<const void> owner;
  std::span<const Vec3> positions;
  std::span<const Vec3> normals;
  std::span<const Vec2> uvs;
  std::span<const uint32_t> indices;
};

// An RGBA8 image, rows bottom to top.
struct TextureSource {
  uint64_t key = 0;
  uint64_t revision = 0;
  std::weak_ptr<const void> owner;
  int width = 0;
  int height = 0;
  std::span<const uint8_t> rgba;
  bool repeat = true;
  bool smooth = true;
};

}  // namespace engine
