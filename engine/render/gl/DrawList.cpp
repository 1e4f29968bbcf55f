/*
 * Resets a frame between uses and orders a camera pass's meshes by view depth.
 */
#include "engine/render/gl/DrawList.h"

#include <algorithm>

namespace engine {

void FrameDrawList::clear() {
  cameras.clear();
  overlays.clear();
  // Width, height and ambient keep their previous values.
  light = LightParams{};
  fog = FogParams{};
}

void sortForDrawing(CameraPass& pass) {
  // Stable sorting keeps meshes of equal depth in their incoming order.
  std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth < b.viewDepth; });
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace engine
