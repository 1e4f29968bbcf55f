#pragma once
// What one rendered frame cost on the GL side.

#include <cstddef>

namespace engine {

struct RenderStats {
  size_t drawCalls = 0;
  size_t triangles = 0;
  size_t shadowCasters = 0;
};

}  // namespace engine
